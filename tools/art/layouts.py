"""The battle's layout files (pause, quit confirmation, dialogue, results)
and the pictures they use, kept under "battleui/". Widget and animation
names are the ones the battle screens look up."""
import json
import os

from draw import Canvas, FONT_CJK, shade

UI = "battleui/"
GOLD = (250, 210, 120)


def pictures():
    out = {}
    c = Canvas(360, 300)
    c.rect(3, 3, 357, 297, (34, 38, 56, 235), radius=18, outline=GOLD, width=4)
    c.rect(16, 16, 344, 60, (60, 66, 96, 255), radius=10, outline=None)
    out[UI + "panel.png"] = c.finish()
    c = Canvas(420, 200)
    c.rect(3, 3, 417, 197, (34, 38, 56, 240), radius=16, outline=GOLD, width=4)
    out[UI + "dialog.png"] = c.finish()
    for name, fill in (("button", (232, 128, 40)), ("button_blue", (60, 120, 200))):
        for state, factor in (("", 1.0), ("_down", 0.75)):
            c = Canvas(200, 56)
            c.rect(3, 3, 197, 53, shade(fill, factor), radius=14, width=3)
            c.rect(12, 8, 188, 22, shade(fill, 1.35 * factor if factor < 1 else 1.35), radius=7, outline=None)
            out[UI + name + state + ".png"] = c.finish()
    c = Canvas(800, 150)
    c.rect(0, 0, 800, 150, (20, 22, 34, 225), radius=0, outline=None)
    c.rect(0, 0, 800, 6, GOLD, outline=None)
    c.rect(200, 20, 790, 140, (40, 44, 64, 200), radius=12, outline=(120, 130, 170), width=2)
    out[UI + "talk_box.png"] = c.finish()
    for name, text, colour in (("banner_win", "任务完成", (250, 190, 60)), ("banner_lose", "任务失败", (150, 160, 180)),
                               ("banner_challenge", "挑战成功", (250, 190, 60)),
                               ("banner_challenge_lose", "挑战失败", (150, 160, 180))):
        c = Canvas(420, 100)
        c.polygon([(10, 20), (410, 20), (390, 50), (410, 80), (10, 80), (30, 50)], shade(colour, 0.45),
                  outline=colour, width=4)
        c.text(210, 50, text, 44, (255, 250, 235), font=FONT_CJK, stroke=3, outline=shade(colour, 0.3))
        out[UI + name + ".png"] = c.finish()
    c = Canvas(560, 260)
    c.rect(3, 3, 557, 257, (20, 24, 36, 200), radius=16, outline=(200, 180, 120), width=3)
    out[UI + "result_board.png"] = c.finish()
    c = Canvas(36, 36)
    c.circle(18, 18, 15, (250, 200, 50), width=2.5)
    c.circle(18, 18, 9, (0, 0, 0, 0), outline=(200, 140, 30), width=2)
    out[UI + "coin.png"] = c.finish()
    return out


def label(name, pos, text, size=20, color=(255, 255, 255), align="left", anchor=None, area=None):
    w = {"kind": "label", "name": name, "position": list(pos), "text": text, "fontSize": size, "color": list(color)}
    if align != "left":
        w["alignment"] = align
    if anchor is not None:
        w["anchor"] = list(anchor)
    if area:
        w["areaSize"] = list(area)
    return w


def button(name, pos, title, tag, picture="button"):
    return {"kind": "button", "name": name, "tag": tag, "position": list(pos),
            "normal": UI + picture + ".png", "pressed": UI + picture + "_down.png",
            "titleText": title, "titleFontSize": 24}


def image(name, pos, picture, anchor=None):
    w = {"kind": "image", "name": name, "position": list(pos), "image": UI + picture}
    if anchor is not None:
        w["anchor"] = list(anchor)
    return w


def screen(children, name="root", veil=0):
    root = {"kind": "panel", "name": name, "size": [800, 480], "children": children}
    if veil:
        root["backgroundColor"] = [0, 0, 0]
        root["backgroundOpacity"] = veil
    return root


def pause():
    panel = {"kind": "image", "name": "background", "position": [400, 240], "image": UI + "panel.png",
             "children": [
                 label("title", [180, 262], "暂停", 28, GOLD, "center", anchor=[0.5, 0.5]),
                 button("returngame", [180, 180], "继续游戏", 0),
                 button("returnmenu", [180, 110], "返回菜单", 1, "button_blue"),
                 button("setbutton", [180, 40], "设置", 2, "button_blue"),
             ]}
    return {"version": 1, "root": screen([panel], veil=120)}


def quit_confirm():
    # The same dialog asks before leaving a battle and when coins run short;
    # the second use replaces the question.
    dialog = {"kind": "image", "name": "background", "position": [400, 240], "image": UI + "dialog.png",
              "children": [
                  label("tips", [210, 135], "确定要退出战斗吗？当前进度不会保存。", 20, (255, 255, 255), "center",
                        anchor=[0.5, 0.5], area=[360, 60]),
                  button("Button_ok", [110, 50], "确定", 0),
                  button("Button_cancel", [310, 50], "取消", 1, "button_blue"),
              ]}
    return {"version": 1, "root": screen([dialog], veil=60)}


def talk():
    box = {"kind": "panel", "name": "background", "position": [0, 0], "size": [800, 150],
           "backgroundImage": UI + "talk_box.png", "children": [
               {"kind": "image", "name": "leftplayer", "position": [100, 200]},
               label("talktxt", [220, 128], "", 20, (255, 255, 255), anchor=[0, 1], area=[560, 110]),
               label("hint", [780, 12], "点击继续", 16, (200, 200, 210), "right", anchor=[1, 0]),
           ]}
    return {"version": 1, "root": {"kind": "panel", "name": "root", "size": [800, 150], "children": [box]}}


def _drop_in(widget, x, y, frames=30):
    return [
        {"widget": widget, "property": "position", "keys": [{"frame": 0, "value": [x, y + 160]},
                                                            {"frame": frames, "value": [x, y]}]},
        {"widget": widget, "property": "opacity", "keys": [{"frame": 0, "value": 0},
                                                           {"frame": frames // 2, "value": 255}]},
    ]


def task_complete():
    # Tallies, skulls, the coin number and the rank stamp are drawn by the
    # result screen over this board; the captions line up with them: kills
    # with the first of up to three rows of tallies (283, 253, 223), deaths
    # with the skulls (180), the reward with the coin number (126).
    children = [
        image("board", [400, 200], "result_board.png"),
        image("banner", [400, 400], "banner_win.png"),
        label("killCaption", [255, 283], "击杀", 22, GOLD, "right", anchor=[1, 0.5]),
        label("deathCaption", [244, 180], "阵亡", 22, GOLD, "right", anchor=[1, 0.5]),
        label("coinCaption", [205, 126], "奖励", 22, GOLD, "right", anchor=[1, 0.5]),
        image("coinIcon", [228, 126], "coin.png"),
        label("rankCaption", [545, 260], "评价", 22, GOLD, "center", anchor=[0.5, 0.5]),
    ]
    anims = [{"name": "gameOver", "tracks": _drop_in("banner", 400, 400) + [
        {"widget": "board", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 24, "value": 255}]}]}]
    return {"version": 1, "root": screen(children, veil=0), "animations": anims}


def task_failure():
    children = [
        image("banner", [400, 300], "banner_lose.png"),
        label("advice", [400, 210], "被推下平台就会失去生命，注意脚下！", 22, (230, 230, 240), "center",
              anchor=[0.5, 0.5]),
    ]
    anims = [{"name": "gameOver", "tracks": _drop_in("banner", 400, 300) + [
        {"widget": "advice", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 20, "value": 0},
                                                             {"frame": 40, "value": 255}]}]}]
    return {"version": 1, "root": screen(children), "animations": anims}


def challenge_won():
    children = [
        image("board", [400, 200], "result_board.png"),
        image("banner", [400, 400], "banner_challenge.png"),
        label("caption1", [250, 270], "最佳纪录", 22, GOLD, "right", anchor=[1, 0.5]),
        label("text1", [270, 270], "0", 24, (255, 255, 255), anchor=[0, 0.5]),
        label("caption2", [250, 200], "本次成绩", 22, GOLD, "right", anchor=[1, 0.5]),
        label("text2", [270, 200], "0", 24, (255, 255, 255), anchor=[0, 0.5]),
        label("caption3", [250, 130], "获得奖励", 22, GOLD, "right", anchor=[1, 0.5]),
        label("text3", [270, 130], "0", 24, (255, 230, 120), anchor=[0, 0.5]),
        label("hint", [400, 50], "触摸屏幕继续", 24, (255, 255, 255), "center", anchor=[0.5, 0.5]),
    ]
    return {"version": 1, "root": screen(children, veil=150)}


def challenge_lost():
    children = [
        image("banner", [400, 300], "banner_challenge_lose.png"),
        label("hint", [400, 50], "触摸屏幕继续", 24, (255, 255, 255), "center", anchor=[0.5, 0.5]),
    ]
    return {"version": 1, "root": screen(children, veil=150)}


LAYOUTS = {
    "pause.json": pause, "pause_1.json": quit_confirm, "talk.json": talk, "taskComplete.json": task_complete,
    "taskFailure.json": task_failure, "challenge_2.json": challenge_won, "challengeFailure.json": challenge_lost,
}


def write(resources):
    for name, make in LAYOUTS.items():
        with open(os.path.join(resources, name), "w", encoding="utf-8") as f:
            json.dump(make(), f, ensure_ascii=False, indent=1)
            f.write("\n")
