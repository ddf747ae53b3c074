#!/usr/bin/env python3
"""Writes the layouts of the mode hub, the prologue, the daily reward panel,
the settings panel and the about screen, and the prologue's text, into a
resource folder. The widget and animation names are the ones the screens look
up; everything else (positions, captions, colours) is ours.

Usage: make_hub_layouts.py --resources DIR
"""
import argparse
import json
import os
from xml.sax.saxutils import escape

WARM = [255, 226, 180]
PALE = [255, 245, 220]
GOLD = [255, 214, 110]


def label(name, position, text, size=20, color=PALE, **extra):
    widget = {"kind": "label", "name": name, "position": position, "text": text, "fontSize": size,
              "color": color}
    widget.update(extra)
    return widget


def image(name, position, picture=None, **extra):
    widget = {"kind": "image", "name": name, "position": position}
    if picture:
        widget["image"] = picture
    widget.update(extra)
    return widget


def button(name, position, picture, title="", size=22, **extra):
    widget = {"kind": "button", "name": name, "position": position, "normal": picture}
    if title:
        widget["titleText"] = title
        widget["titleFontSize"] = size
    widget.update(extra)
    return widget


def panel(name, position, size, children, **extra):
    widget = {"kind": "panel", "name": name, "position": position, "size": size, "children": children}
    widget.update(extra)
    return widget


def document(root, animations=None):
    doc = {"version": 1, "designSize": [800, 480], "root": root}
    if animations:
        doc["animations"] = animations
    return doc


def track(widget, prop, keys):
    return {"widget": widget, "property": prop, "keys": [{"frame": f, "value": v} for f, v in keys]}


def hub():
    # The title screen's final picture, with its buttons alive. The story
    # button sits under the guide arrow, which the screen puts at (200, 100).
    return document(panel("root", [0, 0], [800, 480], [
        image("background", [400, 240], "welcome/title_bg.png", size=[800, 480]),
        image("title", [400, 350], "welcome/title_logo.png", scale=0.8, z=2),
        label("hint", [400, 250], "选择游戏模式", 24, WARM, z=2),
        panel("up", [440, 372], [360, 90], [
            button("aboutbutton", [50, 45], "welcome/button_round.png", "商店", 20),
            button("sharebutton", [135, 45], "welcome/button_round.png", "关于", 20),
            button("achievementbutton", [220, 45], "welcome/button_round.png", "成就", 20),
            button("setbutton", [305, 45], "welcome/button_round.png", "设置", 20),
        ], z=3),
        panel("down", [70, 0], [660, 100], [
            button("plotmode", [110, 50], "welcome/button_wide.png", "剧情模式", 26),
            button("challengemode", [330, 50], "welcome/button_wide.png", "挑战模式", 26),
            button("networkmode", [550, 50], "welcome/button_wide.png", "网络模式", 26),
        ], z=3),
    ]))


def interlude_layout():
    return document(panel("root", [0, 0], [800, 480], [
        image("background", [400, 240], "interlude_bg.png", size=[800, 480]),
        label("title", [400, 405], "序 章", 30, GOLD, alignment="center"),
        label("plotArea", [92, 342], "", 24, PALE, anchor=[0, 1], areaSize=[616, 270], z=2),
        button("tiaoguo", [715, 420], "interlude_skip.png", "跳过", 22, z=3),
    ]))


# Every character is three bytes in UTF-8 (Chinese and full-width
# punctuation only), so the typewriter's three bytes a tick always add one
# whole character.
PROLOGUE = (
    "那一夜，城市的灯火一盏接一盏地熄灭。"
    "病毒从港口的集装箱里蔓延开来，不到三天，街道便被游荡的尸群占据。"
    "军队撤走了，电台沉默了，只剩下废墟间零星的枪声。"
    "你是最后一支突击小队的队员。"
    "指挥部留下的最后一条命令只有一句：守住雷文要塞，找到活下去的路。"
    "五座城区，二十道防线，尸群与叛军在前方等待。"
    "检查弹药，系紧鞋带——黎明之前，没有人能替你开枪。"
)


def prologue_plist(text):
    for ch in text:
        if len(ch.encode("utf-8")) != 3:
            raise SystemExit("prologue character %r is not three bytes" % ch)
    if len(text.encode("utf-8")) > 1023:
        raise SystemExit("prologue is longer than 1023 bytes")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n'
            '\t<key>interlude</key>\n\t<string>%s</string>\n'
            '</dict>\n</plist>\n' % escape(text))


def login():
    # The strip's cells are placed by the screen at x = -25 + 83 i, y = 10,
    # and the claimed tick at y = 130: the strip sits where both fall on the
    # panel.
    return document(panel("root", [0, 0], [800, 480], [
        image("background", [400, 185], "login/panel.png"),
        label("title", [400, 322], "每日登录奖励", 26, GOLD, alignment="center", z=2),
        label("subtitle", [400, 250], "每天登录领取一次，七天奖励越来越丰厚", 18, PALE, z=2),
        {"kind": "scrollView", "name": "ScrollView", "position": [108, 80], "size": [600, 150],
         "direction": "horizontal", "innerSize": [600, 150], "z": 2},
        button("lingqu", [400, 52], "login/claim.png", "领 取", 24, z=3),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=150, touchEnabled=True))


def login_cell():
    return document(panel("cell", [0, 0], [135, 130], [
        image("box", [67.5, 60], "login/cell.png"),
        image("day", [67.5, 100], "day_01.png", z=1),
        image("reward", [67.5, 60], "reward_1.png", z=1),
        label("cost", [67.5, 20], "0", 18, GOLD, z=1),
        image("kuang_1", [67.5, 60], "login/today.png", z=2),
        image("duihao", [67.5, 60], "dui_01.png", z=3),
    ]))


def settings():
    rows = []
    for name, caption, y in (("music", "背景音乐", 200), ("sound", "游戏音效", 120)):
        rows.append(label(name + "_caption", [130, y], caption, 22, PALE))
        rows.append(button(name + "_on", [310, y], "setting/switch_on.png"))
        rows.append(button(name + "_off", [310, y], "setting/switch_off.png"))
    # The vibration row exists but is not offered: the screen hides it.
    rows.append(image("ImageView_245", [130, 45], size=[100, 30],
                      children=[label("vibration_caption", [50, 15], "震动", 22, PALE)]))
    rows.append(image("ImageView_248", [310, 45], size=[128, 50]))
    rows.append(button("vibration_on", [310, 45], "setting/switch_on.png"))
    rows.append(button("vibration_off", [310, 45], "setting/switch_off.png"))
    rows.append(label("title", [220, 290], "设 置", 26, GOLD, alignment="center"))
    rows.append(button("shutdown", [412, 292], "setting/close.png", z=2))
    box = image("background_4", [400, 240], "setting/panel.png", children=rows)
    # "back" must end within the 0.31 s the screen waits before removing it.
    return document(panel("root", [0, 0], [800, 480], [box], backgroundColor=[0, 0, 0],
                          backgroundOpacity=140, touchEnabled=True), [
        {"name": "window", "tracks": [
            track("background_4", "scale", [(0, 0.3), (10, 1.08), (15, 1.0)]),
            track("background_4", "opacity", [(0, 0), (8, 255)]),
        ]},
        {"name": "back", "tracks": [
            track("background_4", "scale", [(0, 1.0), (6, 1.06), (18, 0.3)]),
            track("background_4", "opacity", [(0, 255), (18, 0)]),
        ]},
    ])


ABOUT_PAGES = [
    ("游戏介绍", "info/page_1.png",
     "尸潮吞没了城市，你和最后的突击小队守在雷文要塞。"
     "在剧情模式中穿越五座城区、二十道防线；在挑战模式中挑战计时、生存与击杀纪录；"
     "在网络模式中迎战随机的敌军，争夺排行榜的位置。"),
    ("操作说明", "info/page_2.png",
     "左侧摇杆控制移动，向下可跳下平台。右侧按钮依次为开火、跳跃、投掷与技能。"
     "角色不会被打死，但会被击退；跌出地图便会失去一条生命。把敌人推下平台是最好的战术。"),
    ("关于我们", "info/page_3.png",
     "Ravelhold 开发组出品。游戏中的全部画面与音效均由开发组自行制作。"
     "感谢您的游玩，祝您在末日中活到黎明！"),
]


def about():
    pages = []
    for index, (heading, picture, body) in enumerate(ABOUT_PAGES):
        pages.append(panel("page_%d" % (index + 1), [0, 0], [560, 280], [
            image("sheet", [280, 140], picture),
            label("heading", [280, 242], heading, 24, GOLD, alignment="center"),
            label("body", [40, 196], body, 20, PALE, anchor=[0, 1], areaSize=[480, 170]),
        ]))
    display = panel("DisplayArea", [120, 70], [560, 330], [
        {"kind": "pageView", "name": "PageView", "position": [0, 40], "size": [560, 280], "pages": pages},
        label("prompt", [280, 18], "1 / 1", 20, WARM, alignment="center"),
    ])
    return document(panel("root", [0, 0], [800, 480], [
        image("backdrop", [400, 240], "welcome/title_bg.png", size=[800, 480]),
        panel("background", [0, 0], [800, 480], [display]),
        label("title", [400, 440], "关 于", 28, GOLD, alignment="center", z=2),
        button("HomeButton", [60, 425], "welcome/button_round.png", "主页", 20, z=3),
    ]), [
        {"name": "displayArea", "tracks": [
            track("DisplayArea", "position", [(0, [120, -300]), (20, [120, 80]), (26, [120, 70])]),
            track("DisplayArea", "opacity", [(0, 0), (16, 255)]),
        ]},
    ])


def write(folder, name, doc):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(doc, out, ensure_ascii=False, indent=1)
        out.write("\n")


def main():
    parser = argparse.ArgumentParser(description="Writes the hub screens' layouts and the prologue text.")
    parser.add_argument("--resources", required=True, help="the content pack to write into")
    folder = parser.parse_args().resources
    write(folder, "welcomescreen_2.json", hub())
    write(folder, "action/InterludeUI.json", interlude_layout())
    with open(os.path.join(folder, "action/Interlude.plist"), "w", encoding="utf-8") as out:
        out.write(prologue_plist(PROLOGUE))
    write(folder, "login.json", login())
    write(folder, "login_1.json", login_cell())
    write(folder, "peoplechoose_2.json", settings())
    write(folder, "info.json", about())


if __name__ == "__main__":
    main()
