"""Sprite sheets: packs named pictures into one picture and writes the
property-list sheet the engine's sprite-frame cache reads (frame rectangle,
zero offset, not rotated, source size = frame size)."""
import os
from xml.sax.saxutils import escape

from PIL import Image

import draw

PADDING = 2


def pack(frames, max_width=1024):
    """frames: list of (name, image). Returns (sheet image, {name: (x, y, w, h)}).
    Shelf packing, tallest first, names breaking ties, so the layout is stable."""
    order = sorted(frames, key=lambda f: (-f[1].height, -f[1].width, f[0]))
    widest = max((img.width for _, img in order), default=1)
    width = max(widest + 2 * PADDING, min(max_width, _guess_width(order)))
    x = y = PADDING
    shelf = 0
    rects = {}
    for name, img in order:
        if x + img.width + PADDING > width:
            x = PADDING
            y += shelf + PADDING
            shelf = 0
        rects[name] = (x, y, img.width, img.height)
        x += img.width + PADDING
        shelf = max(shelf, img.height)
    height = y + shelf + PADDING
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, img in order:
        rx, ry, _, _ = rects[name]
        sheet.alpha_composite(img, (rx, ry))
    return sheet, rects


def _guess_width(order):
    area = sum((img.width + PADDING) * (img.height + PADDING) for _, img in order)
    side = int(area ** 0.5) + 1
    return max(64, side + side // 4)


def plist_text(picture_name, rects, size):
    entries = []
    for name in sorted(rects):
        x, y, w, h = rects[name]
        entries.append(
            "  <key>%s</key>\n  <dict>\n"
            "   <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
            "   <key>offset</key><string>{0,0}</string>\n"
            "   <key>rotated</key><string>false</string>\n"
            "   <key>sourceSize</key><string>{%d,%d}</string>\n  </dict>\n" % (escape(name), x, y, w, h, w, h))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n <key>frames</key>\n <dict>\n' + "".join(entries) +
            ' </dict>\n <key>metadata</key>\n <dict>\n  <key>format</key><string>2</string>\n'
            '  <key>textureFileName</key><string>%s</string>\n'
            '  <key>size</key><string>{%d,%d}</string>\n </dict>\n</dict>\n</plist>\n'
            % (escape(picture_name), size[0], size[1]))


def write_sheet(resources, picture_path, plist_path, frames):
    """picture_path / plist_path are resource names ("action/ShellCase0.png")."""
    sheet, rects = pack(frames)
    draw.save_png(sheet, os.path.join(resources, picture_path))
    text = plist_text(os.path.basename(picture_path), rects, sheet.size)
    with open(os.path.join(resources, plist_path), "w", encoding="utf-8") as f:
        f.write(text)
    return rects
