#!/usr/bin/env python3
"""Writes the pictures and layouts of the challenge list, the achievement
list, the ranking and the name entry into Resources/.

Pictures are drawn with rounded-rectangle distance fields and written as PNG
with the standard library only, so a run on any machine gives the same bytes.
The screens reuse the title screen's background and buttons (welcome/...),
which keeps the menus in one style; their labels are drawn by the engine.

Usage: tools/menus/menus-more/make_menus_more.py [--resources DIR]
"""
import argparse
import json
import math
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# The palette of the title screen: dusk purple, ember orange, warm cream.
DUSK_TOP = (58, 26, 62)
DUSK_BOTTOM = (28, 14, 34)
EMBER = (226, 112, 52)
GOLD = (255, 206, 96)
CREAM = (255, 236, 205)


# ---- pictures ---------------------------------------------------------------

class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, rgb, alpha):
        if alpha <= 0:
            return
        alpha = min(alpha, 1.0)
        d = self.px[y * self.width + x]
        out_a = alpha + d[3] * (1 - alpha)
        for c in range(3):
            d[c] = (rgb[c] * alpha + d[c] * d[3] * (1 - alpha)) / out_a
        d[3] = out_a

    def png(self):
        rows = bytearray()
        # PNG rows run top down; our y runs top down as well.
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.px[y * self.width + x]
                rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rounded_distance(px, py, width, height, radius):
    """Signed distance from a pixel centre to a rounded rectangle's edge
    (negative inside)."""
    cx, cy = width / 2.0, height / 2.0
    qx = abs(px - cx) - (cx - radius)
    qy = abs(py - cy) - (cy - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def panel(width, height, radius, top, bottom, fill_alpha, border, border_width, inset=1.0):
    """A rounded panel with a vertical gradient fill and a border line."""
    pic = Picture(width, height)
    for y in range(height):
        shade = mix(top, bottom, y / max(height - 1, 1))
        for x in range(width):
            d = rounded_distance(x + 0.5 - inset, y + 0.5 - inset, width - 2 * inset, height - 2 * inset, radius)
            cover = min(max(0.5 - d, 0.0), 1.0)
            if cover <= 0:
                continue
            pic.blend(x, y, shade, fill_alpha * cover)
            if border_width > 0:
                line = min(max(d + border_width + 0.5, 0.0), 1.0)
                pic.blend(x, y, border, cover * line)
    return pic


def glow_frame(width, height, radius, colour, line_width, glow):
    """A hollow frame: a bright line with a soft glow on both sides."""
    pic = Picture(width, height)
    mid = -(glow + line_width / 2.0)
    for y in range(height):
        for x in range(width):
            d = rounded_distance(x + 0.5, y + 0.5, width, height, radius)
            cover = min(max(0.5 - d, 0.0), 1.0)
            if cover <= 0:
                continue
            away = abs(d - mid)
            if away <= line_width / 2.0:
                alpha = 1.0
            else:
                alpha = max(0.0, 1.0 - (away - line_width / 2.0) / glow) ** 2 * 0.6
            pic.blend(x, y, colour, alpha * cover)
    return pic


def pictures():
    return {
        "challenge/panel.png": panel(460, 400, 18, DUSK_TOP, DUSK_BOTTOM, 0.86, EMBER, 3),
        "challenge/cell.png": panel(420, 96, 12, (92, 44, 70), (54, 26, 46), 0.95, (150, 84, 90), 2),
        "challenge/goldenframe.png": glow_frame(420, 96, 12, GOLD, 4, 5),
        "challenge/player_stand.png": panel(230, 330, 20, (70, 34, 64), (30, 14, 34), 0.55, (120, 70, 90), 2),
        "achievement/panel.png": panel(600, 380, 18, DUSK_TOP, DUSK_BOTTOM, 0.86, EMBER, 3),
        "achievement/row.png": panel(570, 80, 12, (92, 44, 70), (54, 26, 46), 0.95, (150, 84, 90), 2),
        "achievement/complete.png": panel(104, 40, 20, (96, 196, 110), (46, 130, 62), 1.0, (200, 255, 200), 2),
        "achievement/unfinished.png": panel(104, 40, 20, (120, 112, 120), (78, 72, 80), 1.0, (170, 160, 170), 2),
        "ranking/panel.png": panel(580, 390, 18, DUSK_TOP, DUSK_BOTTOM, 0.86, EMBER, 3),
        "ranking/row.png": panel(550, 45, 10, (92, 44, 70), (54, 26, 46), 0.95, (150, 84, 90), 2),
        "setName/panel.png": panel(600, 380, 20, DUSK_TOP, DUSK_BOTTOM, 1.0, EMBER, 4),
        "setName/field.png": panel(364, 52, 10, (255, 248, 236), (236, 222, 204), 1.0, GOLD, 3),
    }


# ---- layouts ----------------------------------------------------------------

def label(name, position, text="", size=20, colour=CREAM, anchor=None, **extra):
    widget = {"kind": "label", "name": name, "position": list(position), "text": text, "fontSize": size,
              "color": list(colour)}
    if anchor is not None:
        widget["anchor"] = list(anchor)
    widget.update(extra)
    return widget


def round_button(name, position, title):
    return {"kind": "button", "name": name, "position": list(position), "normal": "welcome/button_round.png",
            "titleText": title, "titleFontSize": 20, "z": 5}


def wide_button(name, position, title, **extra):
    widget = {"kind": "button", "name": name, "position": list(position), "normal": "welcome/button_wide.png",
              "titleText": title, "titleFontSize": 26}
    widget.update(extra)
    return widget


def backdrop():
    """The title's dusk city, dimmed so that the lists read well over it."""
    return [
        {"kind": "image", "name": "backdrop", "position": [400, 240], "size": [800, 480],
         "image": "welcome/title_bg.png"},
        {"kind": "panel", "name": "dim", "size": [800, 480], "backgroundColor": [12, 6, 16],
         "backgroundOpacity": 110},
    ]


def screen(children, animations=None):
    layout = {"version": 1, "designSize": [800, 480],
              "root": {"kind": "panel", "name": "root", "size": [800, 480], "children": backdrop() + children}}
    if animations:
        layout["animations"] = animations
    return layout


def track(widget, prop, keys):
    return {"widget": widget, "property": prop, "keys": [{"frame": f, "value": v} for f, v in keys]}


def challenge_layout():
    display_at = [320, 20]
    return screen([
        {"kind": "panel", "name": "background", "size": [800, 480], "children": [
            label("title", [560, 448], "挑战模式", 30, GOLD),
            {"kind": "image", "name": "playerstand", "position": [165, 215], "image": "challenge/player_stand.png"},
            {"kind": "image", "name": "player", "position": [165, 215]},
            label("playercaption", [165, 36], "出战角色", 20, CREAM),
            {"kind": "panel", "name": "DisplayArea", "position": display_at, "size": [460, 400],
             "backgroundImage": "challenge/panel.png", "children": [
                 {"kind": "scrollView", "name": "ScrollView", "position": [20, 82], "size": [420, 318],
                  "direction": "vertical"},
                 wide_button("next", [230, 42], "开始挑战"),
             ]},
        ]},
        round_button("HomeButton", [50, 430], "返回"),
    ], [
        {"name": "open", "tracks": [
            track("DisplayArea", "position", [(0, [820, 20]), (24, display_at)]),
            track("player", "opacity", [(0, 0), (24, 255)]),
        ]},
        {"name": "close", "tracks": [
            track("DisplayArea", "position", [(0, display_at), (24, [820, 20])]),
            track("player", "opacity", [(0, 255), (24, 0)]),
        ]},
    ])


def challenge_cell_layout():
    return {"version": 1, "root": {"kind": "panel", "name": "root", "size": [420, 96], "children": [
        {"kind": "image", "name": "challenge", "position": [210, 48], "size": [420, 96],
         "image": "challenge/cell.png", "touchEnabled": True, "children": [
             label("name", [20, 68], "", 24, GOLD, [0, 0.5]),
             label("recordcaption", [318, 68], "最佳纪录：", 18, CREAM, [1, 0.5]),
             label("record", [322, 68], "无", 20, (255, 255, 255), [0, 0.5]),
             label("description", [20, 30], "", 17, CREAM, [0, 0.5], areaSize=[384, 24]),
             {"kind": "image", "name": "goldenframe", "position": [210, 48], "image": "challenge/goldenframe.png",
              "visible": False, "z": 3},
         ]},
    ]}}


def achievement_layout():
    display_at = [100, 30]
    return screen([
        {"kind": "panel", "name": "background_1", "size": [800, 480], "children": [
            label("title", [400, 448], "成就", 32, GOLD),
            {"kind": "panel", "name": "DisplayArea", "position": display_at, "size": [600, 380],
             "backgroundImage": "achievement/panel.png", "children": [
                 {"kind": "scrollView", "name": "ScrollView", "position": [15, 15], "size": [570, 350],
                  "direction": "vertical"},
             ]},
        ]},
        round_button("HomeButton", [50, 430], "返回"),
        round_button("SetButton", [750, 430], "设置"),
    ], [
        {"name": "displayArea", "tracks": [
            track("DisplayArea", "position", [(0, [100, -400]), (30, display_at)]),
        ]},
        {"name": "close", "tracks": [
            track("DisplayArea", "position", [(0, display_at), (30, [100, 480])]),
        ]},
    ])


def achievement_row_layout():
    def mark(name, picture, text, colour):
        return {"kind": "image", "name": name, "position": [500, 40], "image": picture, "children": [
            label(name + "_text", [52, 20], text, 19, colour)]}

    return {"version": 1, "root": {"kind": "panel", "name": "root", "size": [570, 80], "children": [
        {"kind": "image", "name": "ImageView", "position": [285, 40], "size": [570, 80],
         "image": "achievement/row.png", "children": [
             label("completiontime", [20, 56], "", 22, GOLD, [0, 0.5]),
             label("instructions", [20, 24], "", 17, CREAM, [0, 0.5], areaSize=[420, 24]),
             mark("complete_1", "achievement/complete.png", "已完成", (255, 255, 255)),
             mark("unfinished", "achievement/unfinished.png", "未完成", (230, 224, 230)),
         ]},
    ]}}


# Columns of the ranking: caption, x of the column's centre in a row.
RANKING_COLUMNS = [("ranking", "排名", 45), ("name", "玩家", 165), ("victory", "胜场", 300),
                   ("failure", "败场", 390), ("odds", "胜率", 485)]


def ranking_layout():
    captions = [label("caption_" + name, [x + 15, 362], text, 20, GOLD) for name, text, x in RANKING_COLUMNS]
    return screen([
        {"kind": "panel", "name": "background_1", "size": [800, 480], "children": [
            label("title", [400, 448], "排行榜", 32, GOLD),
            {"kind": "panel", "name": "DisplayArea", "position": [110, 30], "size": [580, 390],
             "backgroundImage": "ranking/panel.png", "children": captions + [
                 {"kind": "scrollView", "name": "ScrollView", "position": [15, 15], "size": [550, 330],
                  "direction": "vertical"},
             ]},
        ]},
        round_button("HomeButton", [50, 430], "返回"),
    ])


def ranking_row_layout():
    return {"version": 1, "root": {"kind": "panel", "name": "root", "size": [550, 45],
                                   "backgroundImage": "ranking/row.png",
                                   "children": [label(name, [x, 22], "", 20, CREAM) for name, _, x in RANKING_COLUMNS]}}


def set_name_layout():
    return {"version": 1, "root": {"kind": "panel", "name": "root", "size": [600, 380], "children": [
        {"kind": "image", "name": "background", "position": [300, 190], "image": "setName/panel.png",
         "children": [
             label("title", [300, 330], "为你的战队取个名字", 28, GOLD),
             label("hint", [300, 140], "最多11个字母，或3个汉字", 18, CREAM),
             {"kind": "image", "name": "fieldframe", "position": [300, 210], "image": "setName/field.png"},
             {"kind": "textField", "name": "TextField", "position": [300, 210], "size": [350, 40],
              "touchSize": [350, 40], "placeholder": "点击这里输入名字", "fontSize": 24,
              "color": [60, 30, 40]},
             round_button("shutdown", [556, 336], "关闭") | {"tag": 0},
             wide_button("queren", [300, 66], "确定", tag=1),
         ]},
    ]}}


def layouts():
    return {
        "challenge.json": challenge_layout(),
        "challenge_1.json": challenge_cell_layout(),
        "achievement.json": achievement_layout(),
        "achievement_1.json": achievement_row_layout(),
        "ranking.json": ranking_layout(),
        "ranking_1.json": ranking_row_layout(),
        "setName.json": set_name_layout(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(ROOT, "Resources"),
                        help="the content pack to write into (default: Resources/ of this checkout)")
    resources = os.path.abspath(parser.parse_args().resources)
    for name, pic in pictures().items():
        path = os.path.join(resources, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(pic.png())
    for name, layout in layouts().items():
        with open(os.path.join(resources, name), "w", encoding="utf-8") as out:
            json.dump(layout, out, ensure_ascii=False, indent=1)
            out.write("\n")
    print("menus-more pictures and layouts written to", resources)


if __name__ == "__main__":
    main()
