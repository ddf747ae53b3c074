#!/usr/bin/env python3
"""Draws the pictures and writes the layouts of the character-selection
screen, the shop, and the buy panel: the wheel frame "kuang.png", the
pictures under peoplechoose/ and mall/, and "peoplechoose_1.json",
"mall.json" and "mall_3.json".

Python 3 standard library only; the output depends on nothing but this file,
so running it again gives byte-identical files. Texts are labels in the
layouts (the engine draws them with the system's CJK font), so the pictures
carry no lettering.

Usage: tools/menus/menus-people/make_people_screens.py [--resources DIR]
"""
import argparse
import json
import math
import os
import struct
import zlib

# The title screen's dusk palette: deep violet sky, ember orange, warm cream.
NIGHT = (26, 18, 40)
VIOLET = (64, 30, 66)
EMBER = (214, 92, 46)
EMBER_DARK = (150, 46, 30)
GOLD = (246, 196, 92)
CREAM = (255, 236, 200)
STEEL = (90, 180, 230)


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, rgb, alpha):
        if x < 0 or y < 0 or x >= self.w or y >= self.h or alpha <= 0:
            return
        a = min(1.0, alpha)
        d = self.px[y * self.w + x]
        out_a = a + d[3] * (1 - a)
        for i in range(3):
            d[i] = (rgb[i] / 255.0 * a + d[i] * d[3] * (1 - a)) / out_a
        d[3] = out_a

    def rounded_rect(self, x0, y0, x1, y1, radius, top, bottom, alpha=1.0):
        """Filled, shaded top to bottom; y grows downward as in the file."""
        for y in range(int(y0), int(math.ceil(y1))):
            t = (y - y0) / max(1.0, (y1 - y0 - 1))
            rgb = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
            for x in range(int(x0), int(math.ceil(x1))):
                cx = min(max(x + 0.5, x0 + radius), x1 - radius)
                cy = min(max(y + 0.5, y0 + radius), y1 - radius)
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = min(1.0, max(0.0, radius - d + 0.5)) if radius > 0 else 1.0
                self.blend(x, y, rgb, alpha * cover)

    def frame(self, x0, y0, x1, y1, radius, width, rgb, alpha=1.0):
        """A rounded outline `width` pixels thick."""
        for y in range(int(y0), int(math.ceil(y1))):
            for x in range(int(x0), int(math.ceil(x1))):
                cx = min(max(x + 0.5, x0 + radius), x1 - radius)
                cy = min(max(y + 0.5, y0 + radius), y1 - radius)
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                outer = min(1.0, max(0.0, radius - d + 0.5))
                inner = min(1.0, max(0.0, (radius - width) - d + 0.5))
                self.blend(x, y, rgb, alpha * (outer - inner))

    def polygon(self, points, rgb, alpha=1.0, samples=3):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(math.ceil(max(ys))) + 1):
            for x in range(int(min(xs)), int(math.ceil(max(xs))) + 1):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(points, x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                self.blend(x, y, rgb, alpha * hits / (samples * samples))

    def vertical_gradient(self, stops):
        for y in range(self.h):
            t = y / (self.h - 1)
            for i in range(1, len(stops)):
                if t <= stops[i][0]:
                    span = stops[i][0] - stops[i - 1][0]
                    k = (t - stops[i - 1][0]) / span if span else 0
                    rgb = tuple(stops[i - 1][1][c] + (stops[i][1][c] - stops[i - 1][1][c]) * k for c in range(3))
                    break
            for x in range(self.w):
                self.blend(x, y, rgb, 1.0)

    def save(self, path):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                rows += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(png)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def lighter(rgb, k):
    return tuple(min(255, c + (255 - c) * k) for c in rgb)


def darker(rgb, k):
    return tuple(c * (1 - k) for c in rgb)


# ---- pictures -------------------------------------------------------------

def skyline(p, base_y, rgb, seed):
    """Flat building silhouettes along the bottom, as on the title screen."""
    x = 0
    state = seed
    while x < p.w:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        width = 40 + state % 60
        height = 40 + (state >> 8) % 110
        p.rounded_rect(x, base_y - height, x + width - 4, p.h, 0, rgb, rgb)
        x += width


def screen_background(p, wheel_column):
    p.vertical_gradient([(0.0, NIGHT), (0.55, VIOLET), (0.85, EMBER_DARK), (1.0, EMBER)])
    skyline(p, p.h - 20, darker(VIOLET, 0.55), 7)
    p.rounded_rect(0, p.h - 22, p.w, p.h, 0, darker(NIGHT, 0.3), darker(NIGHT, 0.3))
    if wheel_column:
        # The wheel's column, and the band its frames snap into (wheel y
        # 153–246 counted from the bottom).
        p.rounded_rect(28, 0, 168, p.h, 0, NIGHT, NIGHT, 0.55)
        top, bottom = p.h - 276, p.h - 123
        p.rounded_rect(8, top, 188, bottom, 16, GOLD, EMBER, 0.22)
        p.frame(8, top, 188, bottom, 16, 3, GOLD, 0.9)


def button(p, top, bottom, rim):
    p.rounded_rect(0, 0, p.w, p.h, 14, rim, rim)
    p.rounded_rect(2, 2, p.w - 2, p.h - 2, 12, top, bottom)
    p.rounded_rect(6, 4, p.w - 6, p.h * 0.45, 9, (255, 255, 255), (255, 255, 255), 0.16)


def round_button(p, top, bottom):
    r = p.w / 2
    for y in range(p.h):
        for x in range(p.w):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r)
            t = y / p.h
            rgb = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
            p.blend(x, y, darker(bottom, 0.4), min(1.0, max(0.0, r - d + 0.5)))
            p.blend(x, y, rgb, min(1.0, max(0.0, r - 2 - d + 0.5)))


def panel(p, alpha=0.82):
    p.rounded_rect(0, 0, p.w, p.h, 16, darker(VIOLET, 0.35), darker(NIGHT, 0.2), alpha)
    p.frame(0, 0, p.w, p.h, 16, 3, EMBER, 1.0)
    p.frame(5, 5, p.w - 5, p.h - 5, 12, 1, GOLD, 0.5)


def star(p, rgb):
    cx, cy, outer, inner = p.w / 2, p.h / 2, p.w / 2 - 1, p.w / 5
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    p.polygon(points, darker(rgb, 0.35))
    shrunk = [(cx + (x - cx) * 0.78, cy + (y - cy) * 0.78) for x, y in points]
    p.polygon(shrunk, rgb)


def bar(p, rgb):
    p.rounded_rect(0, 0, p.w, p.h, p.h / 2, lighter(rgb, 0.35), darker(rgb, 0.25))


def padlock(p):
    body_top = p.h * 0.45
    p.frame(p.w * 0.22, p.h * 0.05, p.w * 0.78, p.h * 0.75, p.w * 0.28, 5, (200, 200, 210))
    p.rounded_rect(p.w * 0.1, body_top, p.w * 0.9, p.h, 6, (236, 190, 80), (170, 110, 40))
    p.rounded_rect(p.w * 0.45, body_top + 8, p.w * 0.55, p.h - 8, 2, NIGHT, NIGHT)


def coin(p):
    r = p.w / 2
    for y in range(p.h):
        for x in range(p.w):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r)
            p.blend(x, y, (170, 110, 30), min(1.0, max(0.0, r - d + 0.5)))
            p.blend(x, y, GOLD, min(1.0, max(0.0, r - 3 - d + 0.5)))
            p.blend(x, y, lighter(GOLD, 0.5), min(1.0, max(0.0, r * 0.45 - d + 0.5)) * 0.6)


def wheel_frame(p):
    p.rounded_rect(0, 0, p.w, p.h, 12, darker(VIOLET, 0.2), darker(NIGHT, 0.1), 0.9)
    p.frame(0, 0, p.w, p.h, 12, 3, EMBER)
    p.frame(4, 4, p.w - 4, p.h - 4, 9, 1, GOLD, 0.6)


def draw_pictures(res):
    pictures = {}

    def make(name, w, h, painter, *args):
        p = Picture(w, h)
        painter(p, *args)
        pictures[name] = p

    make("kuang.png", 115, 93, wheel_frame)
    make("peoplechoose/background.png", 800, 480, screen_background, True)
    make("peoplechoose/info_panel.png", 360, 170, panel)
    make("peoplechoose/stat_panel.png", 360, 110, panel)
    make("peoplechoose/skill_frame.png", 88, 88, panel, 1.0)
    make("peoplechoose/star_on.png", 26, 26, star, GOLD)
    make("peoplechoose/star_off.png", 26, 26, star, (80, 70, 90))
    make("peoplechoose/bar_back.png", 200, 14, bar, (50, 40, 60))
    make("peoplechoose/bar_power.png", 200, 14, bar, EMBER)
    make("peoplechoose/bar_control.png", 200, 14, bar, STEEL)
    make("peoplechoose/button_next.png", 170, 56, button, lighter(EMBER, 0.15), EMBER_DARK, darker(EMBER_DARK, 0.4))
    make("peoplechoose/button_round.png", 64, 64, round_button, lighter(EMBER, 0.1), EMBER_DARK)
    make("mall/background.png", 800, 480, screen_background, False)
    make("mall/list_panel.png", 740, 312, panel)
    make("mall/tab_normal.png", 160, 52, button, (110, 70, 110), (60, 36, 70), (30, 20, 40))
    make("mall/tab_selected.png", 160, 52, button, lighter(EMBER, 0.2), EMBER_DARK, darker(EMBER_DARK, 0.4))
    make("mall/coin_box.png", 190, 44, button, (70, 44, 80), (40, 26, 52), (24, 16, 32))
    make("mall/coin.png", 32, 32, coin)
    make("mall/buy_panel.png", 520, 360, panel, 0.95)
    make("mall/picture_box.png", 220, 170, panel, 1.0)
    make("mall/button_buy.png", 190, 64, button, lighter(EMBER, 0.15), EMBER_DARK, darker(EMBER_DARK, 0.4))
    make("mall/button_close.png", 48, 48, round_button, (120, 80, 120), (60, 36, 70))
    make("mall/veil.png", 8, 8, lambda p: p.rounded_rect(0, 0, 8, 8, 0, NIGHT, NIGHT, 0.6))
    make("mall/lock.png", 40, 48, padlock)
    for name, p in pictures.items():
        p.save(os.path.join(res, name))


# ---- layouts ----------------------------------------------------------------

def label(name, position, text, size=20, color=CREAM, anchor=None, **extra):
    widget = {"kind": "label", "name": name, "position": list(position), "text": text, "fontSize": size,
              "color": [round(c) for c in color]}
    if anchor:
        widget["anchor"] = list(anchor)
    widget.update(extra)
    return widget


def image(name, position, picture, children=None, **extra):
    widget = {"kind": "image", "name": name, "position": list(position), "image": picture}
    widget.update(extra)
    if children:
        widget["children"] = children
    return widget


def track(widget, prop, keys):
    return {"widget": widget, "property": prop, "keys": [{"frame": f, "value": v} for f, v in keys]}


def people_layout():
    stars = [image(name, (130 + 32 * i, 84), "peoplechoose/star_on.png")
             for i, name in enumerate(["ImageView_12", "ImageView_11", "ImageView_10", "ImageView_9", "ImageView_8"])]
    bars = [
        label("caption_difficulty", (20, 84), "难度", 18, GOLD, (0, 0.5)),
        label("caption_power", (20, 52), "力量", 18, GOLD, (0, 0.5)),
        image("bar1_back", (100, 52), "peoplechoose/bar_back.png", anchor=[0, 0.5]),
        image("progress1_front", (100, 52), "peoplechoose/bar_power.png", anchor=[0, 0.5], z=1),
        label("caption_control", (20, 22), "操控", 18, GOLD, (0, 0.5)),
        image("bar2_back", (100, 22), "peoplechoose/bar_back.png", anchor=[0, 0.5]),
        image("progerss2_front", (100, 22), "peoplechoose/bar_control.png", anchor=[0, 0.5], z=1),
    ] + stars
    info = [
        label("Label_157", (110, 146), "", 22, (251, 200, 21), (0, 0.5)),
        label("Label", (230, 146), "", 22, CREAM, (0, 0.5)),
        label("Label_158", (110, 124), "", 18, (110, 212, 255), (0, 1), areaSize=[236, 70]),
        label("des", (180, 24), "", 18, CREAM, (0.5, 0.5)),
    ]
    display = {
        "kind": "panel", "name": "DisplayArea", "position": [410, 20], "size": [380, 410],
        "children": [
            image("ImageView_147", (190, 345), "peoplechoose/stat_panel.png", bars),
            image("ImageView_150", (190, 200), "peoplechoose/info_panel.png", info),
            image("ImageView_151", (58, 232), "peoplechoose/skill_frame.png", z=2),
            {"kind": "button", "name": "nextbutton", "position": [150, 32], "normal": "peoplechoose/button_next.png",
             "titleText": "下一步", "titleFontSize": 24},
        ],
    }
    root = {
        "kind": "panel", "name": "root", "size": [800, 480],
        "children": [
            image("screen", (400, 240), "peoplechoose/background.png", size=[800, 480]),
            {"kind": "panel", "name": "background", "size": [800, 480], "children": [
                label("title", (560, 448), "选择角色", 28, CREAM),
                display,
            ]},
            image("background_1", (285, 250), "model_hero01.png", z=1),
            {"kind": "button", "name": "SetButton", "position": [680, 445], "normal": "peoplechoose/button_round.png",
             "titleText": "排行", "titleFontSize": 18, "z": 2},
            {"kind": "button", "name": "HomeButton", "position": [752, 445], "normal": "peoplechoose/button_round.png",
             "titleText": "主页", "titleFontSize": 18, "z": 2},
        ],
    }
    animations = [
        {"name": "back", "tracks": [
            track("DisplayArea", "position", [(0, [810, 20]), (24, [410, 20])]),
            track("title", "opacity", [(0, 0), (24, 255)]),
        ]},
        {"name": "model_back", "tracks": [
            track("DisplayArea", "position", [(0, [410, -420]), (24, [410, 20])]),
            track("background_1", "opacity", [(0, 0), (30, 255)]),
        ]},
        {"name": "next_up", "tracks": [
            track("DisplayArea", "position", [(0, [410, 20]), (28, [410, 480])]),
            track("background_1", "opacity", [(0, 255), (28, 0)]),
        ]},
        {"name": "close", "tracks": [
            track("DisplayArea", "position", [(0, [410, 20]), (34, [810, 20])]),
            track("background_1", "opacity", [(0, 255), (34, 0)]),
            track("title", "opacity", [(0, 255), (34, 0)]),
        ]},
    ]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


def tab(name, position, text):
    return {"kind": "button", "name": name, "position": list(position), "normal": "mall/tab_normal.png",
            "children": [
                image("ImageView_1", (80, 26), "mall/tab_normal.png"),
                image("ImageView_2", (80, 26), "mall/tab_selected.png", visible=False),
                label("text", (80, 26), text, 22, CREAM, z=3),
            ]}


def coin_box(position):
    return image("jinbi", position, "mall/coin_box.png", [
        image("coin", (24, 22), "mall/coin.png"),
        label("shuliang", (110, 22), "0", 22, GOLD),
    ])


def shop_layout():
    clothing = tab("shizhuang", (670, 400), "时装")
    clothing["touchEnabled"] = False
    root = {
        "kind": "panel", "name": "root", "size": [800, 480],
        "children": [
            image("screen", (400, 240), "mall/background.png", size=[800, 480]),
            {"kind": "panel", "name": "background", "size": [800, 480], "children": [
                label("title", (400, 452), "商城", 30, CREAM),
                tab("qingwuqi", (130, 400), "轻武器"),
                tab("zhongwuqi", (310, 400), "重武器"),
                tab("buji", (490, 400), "补给"),
                clothing,
                {"kind": "panel", "name": "DisplayArea", "position": [30, 56], "size": [740, 312],
                 "backgroundImage": "mall/list_panel.png", "children": [
                     {"kind": "scrollView", "name": "ScrollView", "position": [10, 6], "size": [720, 300],
                      "direction": "horizontal", "bounce": True},
                 ]},
                coin_box((680, 28)),
                label("hint", (300, 28), "点击未解锁的武器即可购买", 18, CREAM),
            ]},
            {"kind": "button", "name": "HomeButton", "position": [752, 445], "normal": "peoplechoose/button_round.png",
             "titleText": "主页", "titleFontSize": 18, "z": 2},
        ],
    }
    animations = [{"name": "displayArea", "tracks": [
        track("DisplayArea", "position", [(0, [30, 480]), (27, [30, 56])]),
    ]}]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


def buy_layout():
    rows = [("attack", "攻击"), ("speed", "射速"), ("recoil", "后坐力"), ("ammunition", "弹药"),
            ("effect", "特效"), ("anger", "怒气")]
    values = []
    for i, (key, caption) in enumerate(rows):
        y = 290 - 34 * i
        values.append(label(key, (300, y), caption, 20, GOLD, (0, 0.5)))
        values.append(label(key + "_number", (400, y), "0", 20, CREAM, (0, 0.5)))
    background = image("background", (400, 240), "mall/buy_panel.png", [
        image("ImageView", (150, 230), "mall/picture_box.png", [
            image("picture", (110, 95), "mall/coin.png"),
            label("name", (110, 20), "", 20, CREAM),
            label("cost", (110, -22), "0", 22, GOLD),
        ]),
        image("price_coin", (80, 116), "mall/coin.png"),
        label("price_caption", (40, 116), "价格", 18, CREAM),
        coin_box((150, 70)),
        label("balance_caption", (40, 70), "余额", 18, CREAM),
    ] + values + [
        {"kind": "button", "name": "shutdown", "position": [494, 334], "normal": "mall/button_close.png",
         "titleText": "×", "titleFontSize": 26},
        # The guide's arrow points at (470, 80) on the screen.
        {"kind": "button", "name": "buy", "position": [370, 40], "normal": "mall/button_buy.png",
         "titleText": "购买", "titleFontSize": 28},
    ])
    # A full-screen veil that takes every touch, so nothing under the open
    # panel can be touched.
    root = {"kind": "panel", "name": "root", "size": [800, 480], "touchEnabled": True,
            "backgroundColor": [20, 12, 30], "backgroundOpacity": 150, "children": [background]}
    animations = [
        {"name": "window", "tracks": [
            track("background", "scale", [(0, 0.6), (12, 1.05), (18, 1.0)]),
            track("background", "opacity", [(0, 0), (12, 255)]),
        ]},
        {"name": "back", "tracks": [
            track("background", "scale", [(0, 1.0), (24, 0.6)]),
            track("background", "opacity", [(0, 255), (24, 0)]),
        ]},
    ]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


def write_layouts(res):
    for name, document in (("peoplechoose_1.json", people_layout()), ("mall.json", shop_layout()),
                           ("mall_3.json", buy_layout())):
        with open(os.path.join(res, name), "w", encoding="utf-8") as out:
            json.dump(document, out, ensure_ascii=False, indent=1)
            out.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "..", "Resources"),
                        help="the content pack to write into (default: Resources/ of this checkout)")
    res = os.path.abspath(parser.parse_args().resources)
    draw_pictures(res)
    write_layouts(res)
    print("character selection, shop and buy panel written to", res)


if __name__ == "__main__":
    main()
