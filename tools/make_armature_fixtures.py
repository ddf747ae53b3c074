#!/usr/bin/env python3
"""Writes the sprite sheets the armature fixtures use: Soldier0.png/.plist
(the documented example's pictures) and gunpicture.png/.plist (a weapon
picture registered under the same description). Output: tests/fixtures/armature/."""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fixtures", "armature")


def png(width, height, colour):
    row = b"\x00" + bytes(colour) * width
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def sheet(picture, frames):
    entries = "".join(
        "  <key>%s</key>\n  <dict>\n   <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
        "   <key>offset</key><string>{0,0}</string>\n   <key>rotated</key><false/>\n"
        "   <key>sourceSize</key><string>{%d,%d}</string>\n  </dict>\n" % (name, x, y, w, h, w, h)
        for name, (x, y, w, h) in frames)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n <key>frames</key>\n <dict>\n%s </dict>\n'
            ' <key>metadata</key>\n <dict>\n  <key>format</key><integer>2</integer>\n'
            '  <key>textureFileName</key><string>%s</string>\n </dict>\n</dict>\n</plist>\n') % (entries, picture)


def main():
    os.makedirs(OUT, exist_ok=True)
    soldier = [("soldier_body.png", (0, 0, 20, 40)), ("gun_idle.png", (20, 0, 16, 8)),
               ("gun_kick.png", (20, 8, 16, 8)), ("flash.png", (40, 0, 8, 8))]
    with open(os.path.join(OUT, "Soldier0.png"), "wb") as f:
        f.write(png(64, 64, (200, 180, 160, 255)))
    with open(os.path.join(OUT, "Soldier0.plist"), "w") as f:
        f.write(sheet("Soldier0.png", soldier))
    with open(os.path.join(OUT, "gunpicture.png"), "wb") as f:
        f.write(png(32, 16, (90, 90, 90, 255)))
    with open(os.path.join(OUT, "gunpicture.plist"), "w") as f:
        f.write(sheet("gunpicture.png", [("2001.png", (0, 0, 24, 10))]))


if __name__ == "__main__":
    main()
