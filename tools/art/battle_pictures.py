"""Standalone battle pictures: controls, HUD, digit strip, bullets, blasts and
the frame-by-frame skill effects. Each function returns {resource name: image}."""
import math
import random

from PIL import Image

import weapons
from draw import Canvas, FONT_CJK, FONT_LATIN, OUTLINE, shade

WHITE = (255, 255, 255)


def controls():
    out = {}
    c = Canvas(140, 140)
    c.circle(70, 70, 67, (30, 40, 60, 110), outline=(230, 240, 255, 200), width=3)
    for a in range(4):
        ang = math.radians(a * 90)
        x, y = 70 + 52 * math.cos(ang), 70 + 52 * math.sin(ang)
        pts = [(x + 8 * math.cos(ang), y + 8 * math.sin(ang)),
               (x + 7 * math.cos(ang + 2.2), y + 7 * math.sin(ang + 2.2)),
               (x + 7 * math.cos(ang - 2.2), y + 7 * math.sin(ang - 2.2))]
        c.polygon(pts, (230, 240, 255, 200), outline=None)
    out["dir_bg.png"] = c.finish()
    c = Canvas(64, 64)
    c.circle(32, 32, 29, (240, 244, 250, 220), outline=(60, 70, 90), width=3)
    c.circle(32, 32, 18, (200, 210, 225, 220), outline=None)
    out["dir_button.png"] = c.finish()
    for name, fill, ring in (("act_button.png", (250, 150, 40, 230), (255, 230, 170)),
                             ("untouch_button.png", (120, 120, 128, 200), (180, 180, 186))):
        c = Canvas(92, 92)
        c.circle(46, 46, 43, fill, outline=OUTLINE, width=3)
        c.circle(46, 46, 36, (0, 0, 0, 0), outline=ring, width=2)
        out[name] = c.finish()
    c = Canvas(92, 92)
    c.circle(46, 46, 45, (20, 20, 30, 170), outline=None)
    out["act_bg.png"] = c.finish()
    c = Canvas(92, 92)
    c.circle(46, 46, 44, (0, 0, 0, 0), outline=(90, 230, 255, 255), width=6)
    out["act_bar.png"] = c.finish()

    c = Canvas(48, 48)  # jump: up arrow over a bar
    c.polygon([(24, 4), (42, 24), (31, 24), (31, 38), (17, 38), (17, 24), (6, 24)], WHITE, width=2.5)
    c.rect(10, 40, 38, 45, WHITE, radius=2, width=2)
    out["jump_icon.png"] = c.finish()
    c = Canvas(48, 48)  # fire: crosshair
    c.circle(24, 24, 16, (0, 0, 0, 0), outline=WHITE, width=4)
    for x0, y0, x1, y1 in ((24, 2, 24, 14), (24, 34, 24, 46), (2, 24, 14, 24), (34, 24, 46, 24)):
        c.line([(x0, y0), (x1, y1)], WHITE, 4)
    c.circle(24, 24, 4, WHITE, outline=None)
    out["fire_icon.png"] = c.finish()
    c = Canvas(48, 48)  # skill: lightning bolt
    c.polygon([(28, 2), (10, 27), (22, 27), (16, 46), (38, 18), (26, 18), (32, 2)], (255, 240, 120), width=2.5)
    out["skill_icon.png"] = c.finish()
    out["cast_icon.png"] = weapons.grenade(4000, 48)
    return out


def hud():
    out = {}
    c = Canvas(50, 50)  # lives: heart
    c.polygon([(25, 44), (5, 24), (4, 14), (10, 7), (18, 6), (25, 13), (32, 6), (40, 7), (46, 14), (45, 24)],
              (230, 50, 60), width=3)
    c.ellipse(11, 12, 19, 20, (255, 170, 170), outline=None)
    out["icon_hp.png"] = c.finish()
    out["icon_grena.png"] = weapons.grenade(4000, 50)
    c = Canvas(50, 50)  # rounds
    for i in range(3):
        x = 9 + i * 12
        c.rect(x, 16, x + 9, 44, (230, 180, 60), radius=2, width=2)
        c.polygon([(x, 17), (x + 4.5, 5), (x + 9, 17)], (200, 120, 60), width=2)
    out["icon_bullet.png"] = c.finish()
    c = Canvas(56, 56)
    c.circle(28, 28, 25, (40, 50, 70, 210), outline=(230, 240, 255), width=3)
    c.rect(19, 16, 25, 40, WHITE, radius=1.5, outline=None)
    c.rect(31, 16, 37, 40, WHITE, radius=1.5, outline=None)
    out["push_button.png"] = c.finish()
    return out


def digit_strip():
    """Eleven 34.5 x 42 cells: 0-9, then a comma; the widget cuts it by those rectangles."""
    scale = 4
    strip = Image.new("RGBA", (380 * scale, 42 * scale), (0, 0, 0, 0))
    from PIL import ImageDraw, ImageFont
    pen = ImageDraw.Draw(strip)
    face = ImageFont.truetype(FONT_LATIN, 38 * scale)
    for i, ch in enumerate("0123456789,"):
        cx = (34.5 * i + 17.25) * scale
        cy = 21 * scale if ch != "," else 30 * scale
        pen.text((cx, cy), ch, font=face, anchor="mm", fill=(255, 236, 120, 255),
                 stroke_width=3 * scale, stroke_fill=(60, 30, 20, 255))
    return {"number0.png": strip.resize((380, 42), Image.LANCZOS)}


def bullets():
    out = {}
    c = Canvas(24, 8)
    c.rect(0.5, 1, 23.5, 7, (255, 240, 140), radius=3, outline=(200, 120, 30), width=1.2)
    c.rect(1, 2.5, 10, 5.5, WHITE, radius=2, outline=None)
    out["bullet.png"] = c.finish()
    c = Canvas(20, 10)
    c.ellipse(0.5, 0.5, 19.5, 9.5, (255, 120, 220), outline=(140, 30, 120), width=1.2)
    c.ellipse(2, 3, 9, 7, WHITE, outline=None)
    out["nvbullet.png"] = c.finish()
    c = Canvas(36, 14)
    c.polygon([(1, 7), (9, 2), (28, 2), (35, 0.5), (35, 13.5), (28, 12), (9, 12)], (110, 120, 90), width=1.5)
    c.polygon([(1, 7), (9, 2), (9, 12)], (220, 60, 40), width=1.2)
    out["huojiandan.png"] = c.finish()
    for i in range(2):
        c = Canvas(24, 24)
        r = 7 + i * 4
        _burst(c, 12, 12, r, r * 0.45, 8, (255, 230, 120, 255 - i * 90), (255, 140, 40, 255 - i * 90))
        out["baotou_%02d.png" % i] = c.finish()
    for i in range(3):
        c = Canvas(30, 14)
        length = 22 + i * 3
        c.polygon([(0, 7), (length * 0.4, 1 + i * 0.5), (length, 7), (length * 0.4, 13 - i * 0.5)],
                  (255, 150, 40, 230), outline=None)
        c.polygon([(0, 7), (length * 0.3, 4), (length * 0.6, 7), (length * 0.3, 10)], (255, 240, 160), outline=None)
        out["paodan_%02d.png" % i] = c.finish()
    c = Canvas(36, 16)
    c.rect(2, 6, 34, 15, (70, 76, 60), radius=4, width=2)
    c.rect(14, 1, 22, 7, (200, 40, 30), radius=2, width=1.5)
    out["dilei.png"] = c.finish()
    return out


def _burst(c, cx, cy, outer, inner, points, fill, core=None, rotation=0.0):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points + rotation
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.polygon(pts, fill, outline=(150, 50, 20, fill[3] if len(fill) > 3 else 255), width=1.5)
    if core:
        c.circle(cx, cy, inner * 0.8, core, outline=None)


def blasts():
    out = {}
    c = Canvas(80, 80)
    _burst(c, 40, 40, 38, 20, 10, (255, 150, 40), (255, 240, 150))
    out["Bomb.png"] = c.finish()
    for i in range(5):
        c = Canvas(50, 50)
        grow = [0.45, 0.75, 1.0, 0.95, 0.8][i]
        fade = [255, 255, 230, 170, 100][i]
        _burst(c, 25, 25, 24 * grow, 13 * grow, 9, (255, 130 + i * 20, 40, fade), (255, 240, 170, fade), i * 0.3)
        if i >= 3:
            c.circle(25, 25, 8 + i * 2, (90, 80, 80, 120), outline=None)
        out["baozha_%02d.png" % i] = c.finish()
    for i in range(3):
        c = Canvas(32, 32)
        g = [0.5, 0.85, 1.0][i]
        _burst(c, 16, 16, 15 * g, 8 * g, 8, (255, 200 - i * 40, 60, 255 - i * 60), (255, 250, 220, 255 - i * 60))
        out["baodian_%02d.png" % (i + 1)] = c.finish()
    for i in range(5):
        c = Canvas(96, 128)
        h = [40, 80, 120, 124, 110][i]
        alpha = [255, 255, 240, 170, 90][i]
        c.polygon([(48 - 10 - i * 6, 128), (48 - 4, 128 - h), (48 + 4, 128 - h), (48 + 10 + i * 6, 128)],
                  (255, 170, 50, alpha), outline=None)
        c.ellipse(48 - 16 - i * 6, 128 - h - 18, 48 + 16 + i * 6, 128 - h + 18, (255, 210, 120, alpha), outline=None)
        c.ellipse(8, 110, 88, 128, (120, 100, 90, alpha // 2), outline=None)
        out["bombing_%02d.png" % i] = c.finish()
    return out


def boxes():
    out = {}
    c = Canvas(48, 40)
    c.rect(2, 4, 46, 38, (170, 120, 60), radius=3, width=2.5)
    c.rect(2, 4, 46, 11, (130, 86, 40), radius=3, width=2.5)
    c.rect(19, 16, 29, 34, (230, 40, 40), radius=1, outline=None)
    c.rect(15, 20, 33, 30, (230, 40, 40), radius=1, outline=None)
    out["supplyBox.png"] = c.finish()
    c = Canvas(48, 40)
    c.polygon([(2, 38), (4, 22), (14, 26), (20, 38)], (170, 120, 60), width=2.5)
    c.polygon([(24, 38), (30, 18), (44, 24), (46, 38)], (150, 100, 50), width=2.5)
    c.polygon([(10, 16), (22, 10), (26, 18), (14, 22)], (130, 86, 40), width=2)
    out["brokenBox.png"] = c.finish()
    return out


def warnings():
    out = {}
    for i in range(5):
        alpha = [255, 220, 160, 220, 255][i]
        glow = [0, 4, 8, 4, 0][i]
        c = Canvas(380, 110)
        c.rect(6 - glow / 2, 10 - glow / 2, 374 + glow / 2, 100 + glow / 2, (180, 0, 0, alpha // 2), radius=12,
               outline=(255, 220, 60, alpha), width=4)
        c.text(190, 55, "警告  BOSS", 48, (255, 240, 220, alpha), font=FONT_CJK, stroke=3)
        out["warning_%02d.png" % i] = c.finish()
    c = Canvas(800, 50)
    c.rect(0, 0, 800, 50, (30, 30, 30, 220), outline=None)
    for x in range(-40, 840, 40):
        c.polygon([(x, 50), (x + 20, 50), (x + 45, 0), (x + 25, 0)], (250, 200, 30, 230), outline=None)
    out["jingjiexian.png"] = c.finish()
    return out


def result_marks():
    out = {}
    for i in range(5):  # tally: a red cross stamped onto a skull-less tag
        c = Canvas(28, 28)
        c.rect(2, 2, 26, 26, (240, 230, 200), radius=4, width=2)
        strokes = [((6, 6), (22, 22)), ((22, 6), (6, 22))]
        progress = (i + 1) / 5.0
        for n, (a, b) in enumerate(strokes):
            part = max(0.0, min(1.0, progress * 2 - n))
            if part > 0:
                end = (a[0] + (b[0] - a[0]) * part, a[1] + (b[1] - a[1]) * part)
                c.line([a, end], (210, 30, 30), 4)
        out["bazi_%02d.png" % i] = c.finish()
    for i in range(3):
        c = Canvas(44, 44)
        s = [0.6, 1.15, 1.0][i]
        cx, cy = 22, 21
        c.ellipse(cx - 15 * s, cy - 15 * s, cx + 15 * s, cy + 12 * s, (240, 240, 230))
        c.rect(cx - 9 * s, cy + 8 * s, cx + 9 * s, cy + 19 * s, (240, 240, 230), radius=3)
        c.circle(cx - 6 * s, cy - 1 * s, 4.5 * s, (40, 30, 40), outline=None)
        c.circle(cx + 6 * s, cy - 1 * s, 4.5 * s, (40, 30, 40), outline=None)
        c.polygon([(cx, cy + 4 * s), (cx - 2.5 * s, cy + 8 * s), (cx + 2.5 * s, cy + 8 * s)], (40, 30, 40),
                  outline=None)
        out["kulou_%02d.png" % i] = c.finish()
    return out


def skill_effects():
    out = {}
    rnd = random.Random(7)
    for i in range(6):  # announce flash
        c = Canvas(240, 240)
        g = [0.3, 0.6, 0.9, 1.0, 1.0, 0.9][i]
        a = [255, 255, 230, 190, 130, 60][i]
        _burst(c, 120, 120, 115 * g, 50 * g, 12, (255, 230, 120, a), (255, 255, 230, a), i * 0.15)
        out["tongyong_%02d.png" % i] = c.finish()
    for i in range(6):  # virus transformation
        c = Canvas(140, 160)
        for j in range(5):
            a = (i * 0.6 + j * 1.25)
            r = 20 + j * 10 + i * 3
            c.ellipse(70 - r + 10 * math.cos(a), 90 - r * 0.5 + 10 * math.sin(a), 70 + r + 10 * math.cos(a),
                      90 + r * 0.5 + 10 * math.sin(a), (0, 0, 0, 0), outline=(90, 255, 90, 220 - j * 30), width=4)
        for _ in range(6):
            x, y = rnd.uniform(20, 120), rnd.uniform(20, 150)
            c.circle(x, y, rnd.uniform(3, 6), (170, 255, 120, 200), outline=None)
        out["bianshen_%02d.png" % (i + 1)] = c.finish()
    for i in range(7):  # charge rush frames
        c = Canvas(120, 90)
        off = i * 6
        c.polygon([(4 + off * 0.3, 45), (60, 10 + i), (116, 24), (96, 45), (116, 66), (60, 80 - i)],
                  (255, 170, 60, 210 - i * 20), outline=(200, 70, 30, 230 - i * 20), width=3)
        out["manniu_%02d.png" % i] = c.finish()
    for i in range(4):  # weapon 2001 spray cone (points left)
        c = Canvas(150, 60)
        reach = 60 + i * 30
        c.polygon([(150, 30), (150 - reach, 30 - 10 - i * 6), (150 - reach - 10, 30), (150 - reach, 30 + 10 + i * 6)],
                  (255, 220, 120, 230 - i * 40), outline=(230, 120, 40, 230 - i * 40), width=2)
        for _ in range(6):
            x = 150 - rnd.uniform(10, reach)
            c.circle(x, 30 + rnd.uniform(-8 - i * 4, 8 + i * 4), 2.5, (255, 250, 220), outline=None)
        out["bulletEffect/penzi_zidan_%02d.png" % i] = c.finish()
    for i in range(5):  # weapon 2002 hammer shock wave
        c = Canvas(100, 80)
        r = 14 + i * 8
        c.ellipse(50 - r, 40 - r * 0.7, 50 + r, 40 + r * 0.7, (0, 0, 0, 0), outline=(160, 220, 255, 240 - i * 40),
                  width=5)
        c.ellipse(50 - r * 0.5, 40 - r * 0.35, 50 + r * 0.5, 40 + r * 0.35, (220, 240, 255, 200 - i * 40), outline=None)
        out["bulletEffect/qichui_zidan_%02d.png" % i] = c.finish()
    for i in range(4):  # bite
        c = Canvas(60, 60)
        gap = [18, 10, 2, 6][i]
        for top in (True, False):
            y = 30 - gap if top else 30 + gap
            sign = 1 if top else -1
            pts = [(6, y)]
            for t in range(5):
                x = 10 + t * 10
                pts += [(x, y + sign * 10), (x + 5, y)]
            pts.append((54, y))
            c.polygon(pts + [(54, y - sign * 6), (6, y - sign * 6)], (250, 250, 240), outline=(150, 20, 20), width=2)
        if i >= 2:
            c.circle(30, 30, 6 + i, (220, 30, 30, 200), outline=None)
        out["yaoren_%02d.png" % i] = c.finish()
    c = Canvas(48, 48)
    c.circle(24, 24, 18, (0, 0, 0, 0), outline=(255, 60, 60), width=3)
    for x0, y0, x1, y1 in ((24, 0, 24, 14), (24, 34, 24, 48), (0, 24, 14, 24), (34, 24, 48, 24)):
        c.line([(x0, y0), (x1, y1)], (255, 60, 60), 3)
    out["zhunxing.png"] = c.finish()
    c = Canvas(48, 18)
    c.polygon([(1, 9), (10, 3), (40, 3), (47, 0.5), (47, 17.5), (40, 15), (10, 15)], (200, 60, 200), width=1.5)
    c.polygon([(40, 3), (47, 0.5), (47, 17.5), (40, 15)], (120, 40, 140), width=1.2)
    out["Ballistic_00.png"] = c.finish()
    c = Canvas(40, 40)
    c.line([(4, 16), (4, 4), (16, 4)], (255, 80, 80), 4)
    c.line([(36, 24), (36, 36), (24, 36)], (255, 80, 80), 4)
    c.circle(20, 20, 4, (255, 80, 80), outline=None)
    out["Precision_04.png"] = c.finish()
    for i in range(3):  # blade flash arc
        c = Canvas(180, 150)
        a0 = 200 - i * 40
        pts_outer = [(90 + 80 * math.cos(math.radians(a)), 75 + 65 * math.sin(math.radians(a)))
                     for a in range(a0, a0 + 140, 10)]
        pts_inner = [(90 + 60 * math.cos(math.radians(a)), 75 + 45 * math.sin(math.radians(a)))
                     for a in range(a0 + 130, a0 - 10, -10)]
        c.polygon(pts_outer + pts_inner, (200, 240, 255, 230 - i * 50), outline=(100, 180, 255, 230 - i * 50), width=2)
        out["daoguang_%02d.png" % (i + 1)] = c.finish()
    for i in range(5):  # blade-rush cuts
        c = Canvas(100, 100)
        for j in range(i + 1):
            y = 20 + j * 15
            c.line([(10 + j * 3, y), (90 - j * 3, y + 30)], (230, 250, 255, 240), 5 - j * 0.5)
            c.line([(10 + j * 3, y), (90 - j * 3, y + 30)], (90, 170, 255, 200), 1.5)
        out["xixiao_%02d.png" % (i + 1)] = c.finish()
    for i in range(8):  # virus aura
        c = Canvas(200, 300)
        for j in range(6):
            a = i * 0.8 + j * 1.05
            x = 100 + 60 * math.cos(a)
            y = 280 - ((i * 30 + j * 45) % 260)
            c.ellipse(x - 14, y - 22, x + 14, y + 22, (80, 255, 80, 130), outline=None)
        c.ellipse(20, 250, 180, 298, (80, 255, 80, 90), outline=(60, 200, 60, 160), width=3)
        out["chixu_%02d.png" % (i + 1)] = c.finish()
    for i in range(4):  # virus fade
        c = Canvas(200, 300)
        a = 200 - i * 50
        for j in range(5):
            x = 40 + j * 30
            y = 240 - i * 30 - (j % 2) * 20
            c.circle(x, y, 10 - i * 2, (120, 255, 120, a), outline=None)
        out["xiaoshi_%02d.png" % (i + 1)] = c.finish()
    for i in range(3):  # stun stars, 65 x 23
        c = Canvas(65, 23)
        for j in range(3):
            x = 12 + ((j * 20 + i * 7) % 48)
            _burst(c, x, 11.5, 8, 3.5, 5, (255, 230, 60), rotation=i * 0.4)
        out["yun_%02d.png" % i] = c.finish()
    for i in range(4):  # paralysis sparks, 64 x 25
        c = Canvas(64, 25)
        for j in range(i + 1):
            x = 8 + j * 15
            c.line([(x, 2), (x + 6, 11), (x + 1, 13), (x + 8, 23)], (120, 230, 255), 3)
        out["can_%02d.png" % i] = c.finish()
    return out


def all_battle_pictures():
    out = {}
    for part in (controls, hud, digit_strip, bullets, blasts, boxes, warnings, result_marks, skill_effects):
        out.update(part())
    return out
