#!/usr/bin/python3
"""Draws the pictures and writes the layouts of weapon selection ("mall_1.json"),
its weapon-list cell ("weapon.json", shared with the shop), the skill upgrade
window ("mall_2.json") and the stage popup ("stagechoice.json").

Colours follow the title screen: dusk purples, warm orange accents, the
title's round and wide buttons. Texts are labels, so the engine draws the
Chinese itself. The output depends only on this file, so running it again
gives the same files.

Usage: tools/menus/menus-weapons/make_weapon_screens.py [--resources DIR]
Needs python3-pil (scripts/deps-content.txt).
"""
import argparse
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

SS = 3  # supersampling factor for smooth edges

ROUND_BUTTON = "welcome/button_round.png"
WIDE_BUTTON = "welcome/button_wide.png"

DUSK_TOP = (20, 14, 40)
DUSK_MID = (52, 24, 58)
DUSK_LOW = (96, 40, 44)
PANEL = (28, 18, 44, 225)
PANEL_EDGE = (236, 128, 72, 255)
PANEL_EDGE_SOFT = (236, 128, 72, 120)
GOLD = (255, 206, 74, 255)
STEEL_TOP = (92, 110, 150, 255)
STEEL_LOW = (44, 56, 90, 255)
TEXT_WARM = [255, 236, 210]
TEXT_GOLD = [251, 200, 21]
TEXT_SKY = [110, 212, 255]


# ---- drawing helpers ---------------------------------------------------------

def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def s(v):
    return int(round(v * SS))


def rounded(draw, box, radius, fill=None, outline=None, width=1):
    x0, y0, x1, y1 = box
    draw.rounded_rectangle((s(x0), s(y0), s(x1), s(y1)), radius=s(radius), fill=fill, outline=outline,
                           width=s(width) if outline else 0)


def gradient(img, box, top, bottom, radius=0):
    """Vertical gradient inside a (rounded) box, blended over img."""
    x0, y0, x1, y1 = [s(v) for v in box]
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    for y in range(y0, y1):
        t = (y - y0) / max(1, (y1 - y0 - 1))
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
        ld.line((x0, y, x1 - 1, y), fill=c)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((x0, y0, x1 - 1, y1 - 1), radius=s(radius), fill=255)
    img.alpha_composite(Image.composite(layer, Image.new("RGBA", img.size, (0, 0, 0, 0)), mask))


def glow(img, box, radius, colour, blur):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    rounded(ImageDraw.Draw(layer), box, radius, outline=colour, width=3)
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(s(blur))))


def panel_picture(w, h, radius=14, fill=PANEL, edge=PANEL_EDGE, edge_width=2.5):
    img = canvas(w, h)
    glow(img, (4, 4, w - 4, h - 4), radius, PANEL_EDGE_SOFT, 3)
    gradient(img, (4, 4, w - 4, h - 4), fill, (fill[0] // 2, fill[1] // 2, fill[2] // 2, fill[3]), radius)
    rounded(ImageDraw.Draw(img), (4, 4, w - 4, h - 4), radius, outline=edge, width=edge_width)
    return finish(img, w, h)


def coin_picture(size):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    d.ellipse((s(1), s(1), s(size - 1), s(size - 1)), fill=(196, 128, 20, 255))
    d.ellipse((s(2.5), s(2.5), s(size - 2.5), s(size - 2.5)), fill=(255, 204, 64, 255))
    d.ellipse((s(size * 0.28), s(size * 0.28), s(size * 0.72), s(size * 0.72)), outline=(206, 140, 26, 255),
              width=s(2))
    d.ellipse((s(size * 0.22), s(size * 0.16), s(size * 0.45), s(size * 0.34)), fill=(255, 246, 200, 200))
    return finish(img, size, size)


def lock_picture(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    # shackle
    d.arc((s(w * 0.22), s(2), s(w * 0.78), s(h * 0.62)), 180, 360, fill=(210, 214, 226, 255), width=s(w * 0.11))
    d.line((s(w * 0.275), s(h * 0.32), s(w * 0.275), s(h * 0.5)), fill=(210, 214, 226, 255), width=s(w * 0.11))
    d.line((s(w * 0.725), s(h * 0.32), s(w * 0.725), s(h * 0.5)), fill=(210, 214, 226, 255), width=s(w * 0.11))
    # body
    rounded(d, (w * 0.1, h * 0.42, w * 0.9, h - 2), 5, fill=(232, 150, 40, 255), outline=(120, 60, 10, 255), width=1.5)
    d.ellipse((s(w * 0.42), s(h * 0.58), s(w * 0.58), s(h * 0.74)), fill=(80, 36, 8, 255))
    d.rectangle((s(w * 0.47), s(h * 0.7), s(w * 0.53), s(h * 0.86)), fill=(80, 36, 8, 255))
    return finish(img, w, h)


def arrow_right_picture(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(s(2), s(h * 0.32)), (s(w * 0.58), s(h * 0.32)), (s(w * 0.58), s(4)), (s(w - 2), s(h / 2)),
               (s(w * 0.58), s(h - 4)), (s(w * 0.58), s(h * 0.68)), (s(2), s(h * 0.68))], fill=GOLD)
    return finish(img, w, h)


def background_picture():
    w, h = 800, 480
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        if t < 0.6:
            a, b, u = DUSK_TOP, DUSK_MID, t / 0.6
        else:
            a, b, u = DUSK_MID, DUSK_LOW, (t - 0.6) / 0.4
        d.line((0, y, w, y), fill=tuple(int(a[i] + (b[i] - a[i]) * u) for i in range(3)) + (255,))
    # a faint tactical grid
    for x in range(0, w, 40):
        d.line((x, 0, x, h), fill=(255, 255, 255, 10))
    for y in range(0, h, 40):
        d.line((0, y, w, y), fill=(255, 255, 255, 10))
    # skyline silhouette along the bottom, as on the title
    x = 0
    heights = [70, 110, 60, 140, 90, 120, 50, 100, 150, 80, 60, 130, 95, 70, 115, 60]
    i = 0
    while x < w:
        bw = 40 + (i * 17) % 35
        bh = heights[i % len(heights)]
        d.rectangle((x, h - bh, x + bw, h), fill=(24, 12, 30, 255))
        for wy in range(h - bh + 12, h - 10, 18):
            for wx in range(x + 8, x + bw - 8, 14):
                if (wx * 7 + wy * 3 + i) % 5 == 0:
                    d.rectangle((wx, wy, wx + 4, wy + 6), fill=(250, 190, 110, 160))
        x += bw + 2
        i += 1
    # top bar
    d.rectangle((0, 0, w, 64), fill=(10, 6, 20, 170))
    d.line((0, 64, w, 64), fill=PANEL_EDGE, width=2)
    return img


def map_background_picture():
    w, h = 800, 420
    img = canvas(w, h)
    gradient(img, (0, 0, w, h), (46, 58, 44, 255), (30, 34, 30, 255))
    d = ImageDraw.Draw(img)
    # terrain patches and a river
    for cx, cy, r, c in [(120, 120, 90, (58, 74, 50, 255)), (620, 90, 110, (64, 70, 46, 255)),
                         (420, 300, 130, (52, 64, 46, 255)), (700, 330, 80, (70, 62, 44, 255))]:
        d.ellipse((s(cx - r), s(cy - r * 0.6), s(cx + r), s(cy + r * 0.6)), fill=c)
    river = [(0, 60), (140, 90), (260, 70), (400, 130), (560, 120), (800, 180)]
    d.line([(s(x), s(y)) for x, y in river], fill=(52, 86, 120, 255), width=s(14), joint="curve")
    # the road between the five map positions (top-left origin, so y is flipped)
    stops = [(330, 420 - 110), (150, 420 - 230), (330, 420 - 330), (520, 420 - 250), (680, 420 - 140)]
    for (x0, y0), (x1, y1) in zip(stops, stops[1:]):
        n = int(math.hypot(x1 - x0, y1 - y0) / 14)
        for k in range(0, n, 2):
            ax, ay = x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n
            bx, by = x0 + (x1 - x0) * (k + 1) / n, y0 + (y1 - y0) * (k + 1) / n
            d.line((s(ax), s(ay), s(bx), s(by)), fill=(240, 200, 140, 200), width=s(4))
    rounded(d, (2, 2, w - 2, h - 2), 16, outline=PANEL_EDGE, width=3)
    return finish(img, w, h)


def map_frame_picture(w, h):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rounded(d, (2, 2, w - 2, h - 2), 10, fill=(0, 0, 0, 90), outline=GOLD, width=3)
    return finish(img, w, h)


def tab_picture(w, h, pressed=False):
    img = canvas(w, h)
    top, low = (STEEL_TOP, STEEL_LOW) if not pressed else ((70, 86, 124, 255), (32, 40, 70, 255))
    gradient(img, (2, 2, w - 2, h - 2), top, low, 12)
    d = ImageDraw.Draw(img)
    rounded(d, (2, 2, w - 2, h - 2), 12, outline=(20, 10, 10, 255), width=2)
    d.rounded_rectangle((s(8), s(10), s(16), s(h - 10)), radius=s(3), fill=PANEL_EDGE)
    return finish(img, w, h)


def cell_picture(w, h, card):
    """The list cell: a card inside a transparent margin, so that the blink
    frame's sweep (centred a little left of and below the cell's middle)
    sits on the card."""
    img = canvas(w, h)
    x0, y0, x1, y1 = card
    glow(img, card, 12, (120, 150, 220, 120), 3)
    gradient(img, card, (64, 52, 96, 240), (26, 20, 44, 240), 12)
    d = ImageDraw.Draw(img)
    rounded(d, card, 12, outline=(140, 160, 210, 255), width=2)
    # picture well; the price strip is a picture of its own (cost_box_picture),
    # so that a cell of an owned weapon can show no empty price box
    rounded(d, (x0 + 10, y0 + 18, x1 - 10, y0 + 128), 8, fill=(0, 0, 0, 110))
    return finish(img, w, h)


def cost_box_picture(card):
    """The price strip at the foot of a list cell, behind the coin and the price."""
    x0, _, x1, _ = card
    w, h = x1 - x0 - 20, 40
    img = canvas(w, h)
    rounded(ImageDraw.Draw(img), (0, 0, w, h), 8, fill=(0, 0, 0, 120))
    return finish(img, w, h)


def golden_frame_picture(w, h):
    img = canvas(w, h)
    glow(img, (4, 4, w - 4, h - 4), 14, (255, 206, 74, 200), 4)
    rounded(ImageDraw.Draw(img), (4, 4, w - 4, h - 4), 14, outline=GOLD, width=4)
    return finish(img, w, h)


def slot_picture(size):
    img = canvas(size, size)
    gradient(img, (3, 3, size - 3, size - 3), (70, 60, 104, 255), (30, 24, 50, 255), 12)
    rounded(ImageDraw.Draw(img), (3, 3, size - 3, size - 3), 12, outline=PANEL_EDGE, width=2)
    return finish(img, size, size)


def dim_picture():
    return Image.new("RGBA", (8, 8), (0, 0, 0, 150))


# ---- layouts -------------------------------------------------------------------

def label(name, pos, text, size=20, color=None, **extra):
    w = {"kind": "label", "name": name, "position": pos, "text": text, "fontSize": size}
    if color:
        w["color"] = color
    w.update(extra)
    return w


def image(name, pos, picture, **extra):
    w = {"kind": "image", "name": name, "position": pos, "image": picture}
    w.update(extra)
    return w


def button(name, pos, normal, title="", font=22, **extra):
    w = {"kind": "button", "name": name, "position": pos, "normal": normal}
    if title:
        w["titleText"] = title
        w["titleFontSize"] = font
    w.update(extra)
    return w


def track(widget, prop, keys):
    return {"widget": widget, "property": prop, "keys": [{"frame": f, "value": v} for f, v in keys]}


# Main view positions (design points, centre anchors).
GUN_TAB = [530, 270]      # holds the guide arrow's (500, 240)
HAND_TAB = [530, 180]
CAST_TAB = [530, 90]
TAB_SIZE = (270, 80)
LIST_IN = [330, 40]       # the list's lower-left when shown: first cell under (450, 200)
LIST_OUT = [800, 40]
MAP_IN = [0, 0]
MAP_OUT = [0, -440]
CELL_SIZE = (190, 300)
# The card inside the cell picture (top-left origin), centred on the blink
# frame, which weapon selection centres 12.5 pt left of and 9.5 pt below the
# cell's middle.
CARD = (8, 30, 158, 288)


def tab(name, pos, title, icon_name, label_name):
    return {
        "kind": "button", "name": name, "position": pos, "normal": "gunchoose/tab.png",
        "pressed": "gunchoose/tab_down.png", "z": 1,
        "children": [
            label(name + "_title", [56, 66], title, 14, [200, 210, 235]),
            image(icon_name, [100, 36], "gunchoose/empty_slot.png", scale=0.8),
            label(label_name, [215, 36], "未装备", 20, TEXT_WARM),
        ],
    }


def mall_1():
    map_positions = [(330, 110), (150, 230), (330, 330), (520, 250), (680, 140)]
    map_buttons = []
    for j, (x, y) in enumerate(map_positions):
        map_id = (j + 1) * 100
        map_buttons.append({
            "kind": "button", "name": "map_0%d" % j, "position": [x, y], "normal": "gunchoose/map_frame.png",
            "children": [
                image("map_0%d_on" % j, [85, 55], "map_%d_on.png" % map_id),
                image("map_0%d_off" % j, [85, 55], "map_%d_off.png" % map_id, visible=False),
            ],
        })
    root = {
        "kind": "panel", "name": "root", "size": [800, 480],
        "children": [
            {
                "kind": "image", "name": "background", "position": [400, 240], "image": "gunchoose/bg.png",
                "children": [
                    image("model_frame", [175, 290], "gunchoose/model_frame.png"),
                    image("background_1", [175, 290], "gunchoose/empty_slot.png"),
                    {
                        "kind": "image", "name": "jinbi", "position": [400, 448], "image": "gunchoose/coin_bar.png",
                        "children": [label("shuliang", [100, 22], "0", 22, TEXT_GOLD)],
                    },
                    label("title", [400, 405], "选择武器", 26, TEXT_WARM),
                    {
                        "kind": "panel", "name": "background_2", "position": MAP_OUT, "size": [800, 420], "z": 4,
                        "children": [
                            image("map_bg", [400, 210], "gunchoose/map_bg.png"),
                            label("map_title", [400, 392], "选择地图", 24, TEXT_WARM),
                            {"kind": "panel", "name": "DisplayArea", "size": [800, 420], "children": map_buttons},
                        ],
                    },
                ],
            },
            tab("gun", GUN_TAB, "主武器", "ImageView_2345", "Label_2341"),
            tab("handgun", HAND_TAB, "副武器", "ImageView_2346", "Label_2343"),
            tab("Handgrenade", CAST_TAB, "投掷武器", "ImageView_2344", "Label_2339"),
            {
                "kind": "button", "name": "skill", "position": [170, 100], "normal": "gunchoose/skill_frame.png",
                "z": 1,
                "children": [
                    image("skill_slot", [62, 55], "gunchoose/skill_slot.png"),
                    image("ImageView_1", [62, 55], "gunchoose/empty_slot.png", scale=0.9),
                    label("Label_5093", [210, 80], "", 20, TEXT_GOLD),
                    label("Label_2348", [210, 42], "", 15, TEXT_SKY, areaSize=[200, 44], alignment="center"),
                    label("skill_hint", [210, 12], "点击升级技能", 13, [200, 200, 210]),
                ],
            },
            button("xiayibubutton", [730, 32], WIDE_BUTTON, "下一步", 24, size=[130, 48], z=1),
            {
                "kind": "panel", "name": "background_4", "position": LIST_OUT, "size": [470, 340], "z": 2,
                "touchEnabled": True,
                "children": [
                    {
                        "kind": "image", "name": "ImageView", "position": [235, 170], "image": "gunchoose/list_bg.png",
                        "children": [
                            {"kind": "scrollView", "name": "ScrollView", "position": [10, 20], "size": [450, 300],
                             "direction": "horizontal", "bounce": True},
                        ],
                    },
                ],
            },
            button("HomeButton", [44, 440], ROUND_BUTTON, "返回", 18, scale=0.8, z=6),
            button("setButton", [756, 440], ROUND_BUTTON, "设置", 18, scale=0.8, z=6),
        ],
    }
    main_view = ["gun", "handgun", "Handgrenade", "skill", "xiayibubutton"]
    animations = [
        {"name": "weapons_appear", "tracks": [
            track("gun", "position", [(0, [GUN_TAB[0] + 320, GUN_TAB[1]]), (18, GUN_TAB)]),
            track("handgun", "position", [(4, [HAND_TAB[0] + 320, HAND_TAB[1]]), (22, HAND_TAB)]),
            track("Handgrenade", "position", [(8, [CAST_TAB[0] + 320, CAST_TAB[1]]), (26, CAST_TAB)]),
            track("background_1", "opacity", [(0, 0), (24, 255)]),
            track("skill", "position", [(0, [170, -60]), (20, [170, 100])]),
        ]},
        {"name": "leftmove", "tracks": [
            track("background_4", "position", [(0, LIST_OUT), (24, LIST_IN)]),
            track("xiayibubutton", "visible", [(0, False)]),
        ]},
        {"name": "rightmove", "tracks": [
            track("background_4", "position", [(0, LIST_IN), (20, LIST_OUT)]),
            track("xiayibubutton", "visible", [(20, True)]),
        ]},
        {"name": "stagechoice", "tracks": [track(w, "visible", [(0, False)]) for w in main_view] + [
            track("background_2", "position", [(0, MAP_OUT), (24, MAP_IN)]),
        ]},
        {"name": "stagechoice_back", "tracks": [track(w, "visible", [(20, True)]) for w in main_view] + [
            track("background_2", "position", [(0, MAP_IN), (20, MAP_OUT)]),
        ]},
        {"name": "back", "tracks": [
            track("gun", "position", [(0, GUN_TAB), (18, [GUN_TAB[0] + 320, GUN_TAB[1]])]),
            track("handgun", "position", [(2, HAND_TAB), (20, [HAND_TAB[0] + 320, HAND_TAB[1]])]),
            track("Handgrenade", "position", [(4, CAST_TAB), (22, [CAST_TAB[0] + 320, CAST_TAB[1]])]),
            track("background_1", "opacity", [(0, 255), (20, 0)]),
            track("skill", "position", [(0, [170, 100]), (20, [170, -60])]),
        ]},
    ]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


def weapon_cell():
    w, h = CELL_SIZE
    card_cx = (CARD[0] + CARD[2]) / 2
    # Layout y grows upwards; the card's rows from the picture's top edge.
    def up(y_from_top):
        return h - y_from_top
    root = {
        "kind": "panel", "name": "root", "size": [w, h],
        "children": [{
            "kind": "image", "name": "ImageView", "position": [w / 2, h / 2], "image": "weaponcell/card.png",
            "touchEnabled": True,
            "children": [
                image("goldenframe", [card_cx, up((CARD[1] + CARD[3]) / 2)], "weaponcell/goldenframe.png",
                      visible=False, z=3),
                image("picture", [card_cx, up(CARD[1] + 73)], "gunchoose/empty_slot.png", scale=0.75),
                label("name", [card_cx, up(CARD[1] + 150)], "", 22, TEXT_WARM),
                image("costbox", [card_cx, up(CARD[3] - 36)], "weaponcell/cost_box.png"),
                image("mark", [card_cx - 34, up(CARD[3] - 36)], "weaponcell/coin.png"),
                label("cost", [card_cx + 12, up(CARD[3] - 36)], "0", 22, TEXT_GOLD),
                image("lock", [CARD[2] - 26, up(CARD[1] + 28)], "weaponcell/lock.png", z=2),
            ],
        }],
    }
    return {"version": 1, "designSize": [800, 480], "root": root}


def mall_2():
    root = {
        "kind": "panel", "name": "root", "size": [800, 480], "touchEnabled": True,
        "backgroundColor": [0, 0, 0], "backgroundOpacity": 150,
        "children": [{
            "kind": "image", "name": "background", "position": [400, 240], "image": "weaponimprove/window.png",
            "children": [
                label("title", [240, 270], "技能升级", 26, TEXT_WARM),
                {"kind": "panel", "name": "Panel_1", "position": [40, 90], "size": [140, 150], "children": [
                    image("slot", [70, 90], "weaponimprove/slot.png"),
                    image("ImageView_1", [70, 90], "gunchoose/empty_slot.png"),
                    label("Label", [70, 14], "", 18, TEXT_WARM),
                ]},
                image("arrow", [240, 180], "weaponimprove/arrow.png"),
                {"kind": "panel", "name": "Panel_2", "position": [300, 90], "size": [140, 150], "children": [
                    image("slot", [70, 90], "weaponimprove/slot.png"),
                    image("ImageView_1", [70, 90], "gunchoose/empty_slot.png"),
                    label("Label", [70, 14], "", 18, TEXT_GOLD),
                ]},
                label("price_caption", [120, 52], "升级需要", 20, [220, 220, 230]),
                image("coin", [190, 52], "weaponcell/coin.png"),
                label("Label", [240, 52], "0", 22, TEXT_GOLD),
                button("upgrade", [360, 50], WIDE_BUTTON, "升级", 24, size=[130, 50]),
                button("shutdown", [455, 275], ROUND_BUTTON, "关闭", 16, scale=0.7),
            ],
        }],
    }
    animations = [
        {"name": "window", "tracks": [
            track("background", "scale", [(0, 0.3), (10, 1.06), (14, 1)]),
            track("background", "opacity", [(0, 0), (10, 255)]),
        ]},
        {"name": "back", "tracks": [
            track("background", "scale", [(0, 1), (4, 1.06), (16, 0.3)]),
            track("background", "opacity", [(4, 255), (16, 0)]),
        ]},
    ]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


def stagechoice():
    win_pos = (80, 50)
    stage_centres = [(290, 300), (510, 300), (290, 150), (510, 150)]
    stages = []
    for i, (cx, cy) in enumerate(stage_centres):
        stages.append({
            "kind": "panel", "name": "stage%d" % (i + 1), "position": [cx - 75 - win_pos[0], cy - 65 - win_pos[1]],
            "size": [150, 130], "touchEnabled": True,
            "children": [
                image("slot", [75, 72], "choosestage/slot.png"),
                image("through", [75, 72], "gunchoose/empty_slot.png"),
                label("number", [75, 14], "第%d关" % (i + 1), 18, TEXT_WARM),
                image("lock", [128, 104], "weaponcell/lock.png", z=2),
            ],
        })
    root = {
        "kind": "panel", "name": "root", "size": [800, 480], "touchEnabled": True,
        "backgroundColor": [0, 0, 0], "backgroundOpacity": 150,
        "children": [{
            "kind": "panel", "name": "background", "position": list(win_pos), "size": [640, 380],
            "backgroundImage": "choosestage/window.png",
            "children": stages + [
                label("title", [320, 350], "选择关卡", 26, TEXT_WARM),
                button("setbutton", [610, 350], ROUND_BUTTON, "关闭", 16, scale=0.7),
            ],
        }],
    }
    animations = [
        {"name": "stage", "tracks": [
            track("background", "position", [(0, [80, 480]), (14, [80, 40]), (20, list(win_pos))]),
        ]},
        {"name": "back", "tracks": [
            track("background", "position", [(0, list(win_pos)), (6, [80, 60]), (24, [80, -400])]),
        ]},
    ]
    return {"version": 1, "designSize": [800, 480], "root": root, "animations": animations}


# ---- output --------------------------------------------------------------------

def save_png(img, root, name):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def save_json(doc, root, name):
    with open(os.path.join(root, name), "w", encoding="utf-8") as out:
        json.dump(doc, out, ensure_ascii=False, indent=1)
        out.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "..", "Resources"),
                        help="the content pack to write into (default: Resources/ of this checkout)")
    resources = os.path.abspath(parser.parse_args().resources)

    save_png(background_picture(), resources, "gunchoose/bg.png")
    save_png(panel_picture(300, 250, 16), resources, "gunchoose/model_frame.png")
    save_png(panel_picture(320, 110, 14), resources, "gunchoose/skill_frame.png")
    save_png(slot_picture(96), resources, "gunchoose/skill_slot.png")
    save_png(panel_picture(470, 330, 16, fill=(30, 20, 48, 255)), resources, "gunchoose/list_bg.png")
    save_png(tab_picture(*TAB_SIZE), resources, "gunchoose/tab.png")
    save_png(tab_picture(*TAB_SIZE, pressed=True), resources, "gunchoose/tab_down.png")
    save_png(map_background_picture(), resources, "gunchoose/map_bg.png")
    save_png(map_frame_picture(170, 110), resources, "gunchoose/map_frame.png")
    save_png(Image.new("RGBA", (4, 4), (0, 0, 0, 0)), resources, "gunchoose/empty_slot.png")
    bar = panel_picture(200, 44, 20)
    bar.alpha_composite(coin_picture(28), (14, 8))
    save_png(bar, resources, "gunchoose/coin_bar.png")

    save_png(cell_picture(*CELL_SIZE, CARD), resources, "weaponcell/card.png")
    save_png(cost_box_picture(CARD), resources, "weaponcell/cost_box.png")
    save_png(golden_frame_picture(CARD[2] - CARD[0] + 8, CARD[3] - CARD[1] + 8), resources,
             "weaponcell/goldenframe.png")
    save_png(coin_picture(26), resources, "weaponcell/coin.png")
    save_png(lock_picture(34, 42), resources, "weaponcell/lock.png")

    save_png(panel_picture(480, 300, 18), resources, "weaponimprove/window.png")
    save_png(slot_picture(110), resources, "weaponimprove/slot.png")
    save_png(arrow_right_picture(70, 40), resources, "weaponimprove/arrow.png")

    save_png(panel_picture(640, 380, 18), resources, "choosestage/window.png")
    save_png(slot_picture(136), resources, "choosestage/slot.png")

    save_json(mall_1(), resources, "mall_1.json")
    save_json(weapon_cell(), resources, "weapon.json")
    save_json(mall_2(), resources, "mall_2.json")
    save_json(stagechoice(), resources, "stagechoice.json")
    print("weapon screens written to", resources)


if __name__ == "__main__":
    main()
