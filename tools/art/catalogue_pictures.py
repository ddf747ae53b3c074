"""Pictures the catalogues name (full figures, wheel heads, weapon and skill
icons, stage and map thumbnails), the weapon sheet "gunpicture", the muzzle
table "position.plist". Figures are rendered from
the same rigs as the armatures, drawn at a larger body scale."""
import os

from PIL import Image, ImageOps

import actors
import actors_table as table
import render
import weapons
from draw import Canvas, FONT_CJK, shade

MODEL_SCALE = 2.0
HEAD_SCALE = 2.2


def _scaled_table(entries, index, factor):
    saved = dict(entries)
    for name, row in entries.items():
        row = list(row)
        row[index] = row[index] * factor
        entries[name] = tuple(row)
    return saved


def figures():
    """model_*.png and head_*.png for heroes, enemies and bosses."""
    out = {}
    groups = [(table.HEROES, 6, actors.hero, "hero"), (table.SOLDIERS, 3, actors.soldier, "enemy"),
              (table.ZOMBIES, 4, actors.zombie, "zombie"), (table.BOSSES, 4, actors.boss, "boss")]
    for entries, index, make, _ in groups:
        for scale, kind in ((MODEL_SCALE, "model"), (HEAD_SCALE, "head")):
            saved = _scaled_table(entries, index, scale)
            try:
                for name in entries:
                    rig = make(name)
                    if kind == "model":
                        img, _ = render.render(rig, margin=6)
                        out["model_%s.png" % name] = img
                    else:
                        out.update(_heads(rig, name, entries is table.HEROES))
            finally:
                entries.clear()
                entries.update(saved)
    for entries, make in ((table.DOGS, actors.dog), (table.TARGETS, actors.target)):
        for name in entries:
            img, _ = render.render(make(name), margin=4)
            out["model_%s.png" % name] = img.resize((img.width * 2, img.height * 2), Image.LANCZOS)
            out["head_%s.png" % name] = _frame_head(img.resize((img.width, img.height), Image.LANCZOS), (90, 110, 90))
    return out


def _heads(rig, name, locked_variant):
    head = render.render(rig, skip=[b["name"] for b in rig.bones if b["name"] != "head"], margin=2)[0]
    out = {"head_%s.png" % name: _frame_head(head, (250, 210, 120))}
    if locked_variant:
        grey = ImageOps.grayscale(head.convert("RGB")).point(lambda v: v // 3)
        dark = Image.merge("RGBA", (grey, grey, grey, head.getchannel("A")))
        out["head_%s_lock.png" % name] = _frame_head(dark, (110, 110, 116), lock=True)
    return out


def _frame_head(picture, rim, lock=False):
    """A round badge of at most 110 x 90, so it sits inside the wheel frame."""
    w, h = 108, 88
    c = Canvas(w, h)
    c.ellipse(6, 2, w - 6, h - 2, shade(rim, 0.5), outline=rim, width=3)
    badge = c.finish()
    fit = min((w - 24) / picture.width, (h - 10) / picture.height)
    pic = picture.resize((max(1, int(picture.width * fit)), max(1, int(picture.height * fit))), Image.LANCZOS)
    badge.alpha_composite(pic, ((w - pic.width) // 2, (h - pic.height) // 2))
    if lock:
        c = Canvas(w, h)
        c.rect(w / 2 - 12, h / 2 - 2, w / 2 + 12, h / 2 + 18, (200, 170, 60), radius=3, width=2)
        c.ellipse(w / 2 - 8, h / 2 - 14, w / 2 + 8, h / 2 + 4, (0, 0, 0, 0), outline=(200, 170, 60), width=4)
        badge.alpha_composite(c.finish())
    return badge


def weapon_icons():
    out = {}
    for gun_id in weapons.GUNS:
        out["weapon_%d.png" % gun_id] = weapons.gun(gun_id, 1.0)
        out["weapon_big_%d.png" % gun_id] = _icon_panel(weapons.gun(gun_id, 2.2))
    for gun_id in weapons.GRENADES:
        out["weapon_%d.png" % gun_id] = weapons.grenade(gun_id, 32)
        out["weapon_big_%d.png" % gun_id] = _icon_panel(weapons.grenade(gun_id, 80))
        # drawn at scale 0.2 in flight, so five times its 16-point size
        out["grenade_%d.png" % gun_id] = weapons.grenade(gun_id, 80)
    return out


def _icon_panel(picture):
    w, h = 170, 90
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fit = min(1.0, (w - 8) / picture.width, (h - 8) / picture.height)
    if fit < 1.0:
        picture = picture.resize((int(picture.width * fit), int(picture.height * fit)), Image.LANCZOS)
    out.alpha_composite(picture, ((w - picture.width) // 2, (h - picture.height) // 2))
    return out


SKILL_COLOURS = {1: (230, 120, 40), 2: (220, 60, 40), 3: (60, 160, 220), 4: (200, 60, 200), 5: (80, 200, 240),
                 6: (90, 200, 70), 7: (240, 80, 80), 8: (160, 120, 60), 9: (250, 190, 40), 10: (120, 120, 240)}
SKILL_GLYPHS = {1: "冲", 2: "炸", 3: "狙", 4: "弹", 5: "斩", 6: "毒", 7: "准", 8: "雷", 9: "射", 10: "跃"}


def skill_icons():
    out = {}
    for kind, colour in SKILL_COLOURS.items():
        c = Canvas(80, 80)
        c.rect(3, 3, 77, 77, shade(colour, 0.55), radius=14, outline=colour, width=4)
        c.circle(40, 40, 26, colour, width=2.5)
        c.text(40, 40, SKILL_GLYPHS[kind], 30, (255, 255, 255), font=FONT_CJK, stroke=2)
        out["skill_%d.png" % kind] = c.finish()
    return out


def stage_icons(resources):
    out = {}
    stages = [(m, s) for m in range(1, 6) for s in range(1, 5)] + [(6, 1), (6, 2)]
    for m, s in stages:
        source = os.path.join(resources, "stage%d_%d.jpg" % ((m, s) if m < 6 else (1, 1)))
        label = "%d-%d" % (m, s) if m < 6 else ("挑战%d" % s)
        on, off = _thumbnails(source, (120, 80), label)
        out["stage_%d%02d_on.png" % (m, s)] = on
        out["stage_%d%02d_off.png" % (m, s)] = off
    for m in range(1, 7):
        source = os.path.join(resources, "stage%d_1.jpg" % (m if m < 6 else 1))
        label = "第%d章" % m if m < 6 else "挑战"
        on, off = _thumbnails(source, (160, 100), label)
        out["map_%d00_on.png" % m] = on
        out["map_%d00_off.png" % m] = off
    return out


def _thumbnails(source, size, label):
    w, h = size
    if os.path.exists(source):
        picture = Image.open(source).convert("RGBA")
        cut = picture.crop((0, picture.height - 480, min(picture.width, 800), picture.height))
        base = cut.resize((w - 8, h - 8), Image.LANCZOS)
    else:
        base = Image.new("RGBA", (w - 8, h - 8), (90, 90, 110, 255))
    frame = Canvas(w, h)
    frame.rect(1.5, 1.5, w - 1.5, h - 1.5, (250, 210, 120), radius=8, width=3)
    on = frame.finish()
    on.alpha_composite(base, (4, 4))
    c = Canvas(w, h)
    c.rect(1.5, 1.5, w - 1.5, h - 1.5, (0, 0, 0, 0), radius=8, outline=(250, 210, 120), width=3)
    c.text(w / 2, h - 16, label, 18, (255, 255, 255), font=FONT_CJK, stroke=2)
    on.alpha_composite(c.finish())
    grey = ImageOps.grayscale(on.convert("RGB")).point(lambda v: v // 2)
    off = Image.merge("RGBA", (grey, grey, grey, on.getchannel("A")))
    lock = Canvas(w, h)
    lock.rect(w / 2 - 12, h / 2 - 4, w / 2 + 12, h / 2 + 16, (200, 170, 60), radius=3, width=2)
    lock.ellipse(w / 2 - 8, h / 2 - 16, w / 2 + 8, h / 2 + 2, (0, 0, 0, 0), outline=(200, 170, 60), width=4)
    off.alpha_composite(lock.finish())
    return on, off


def gun_sheet_frames():
    frames = [("%d.png" % gun_id, weapons.gun(gun_id, 1.0)) for gun_id in weapons.GUNS]
    frames += [("%d.png" % gun_id, weapons.grenade(gun_id, 16)) for gun_id in weapons.GRENADES]
    return frames


def position_plist(gun_catalogue):
    """Muzzle offsets keyed by each gun's "inGameIcon" (the bone "fire" gives the real muzzle)."""
    rows = []
    for gun_id, (kind, length, _, _) in sorted(weapons.GUNS.items()):
        icon = gun_catalogue.get(gun_id, "muzzle_%d" % gun_id)
        rows.append("   <key>%s</key>\n   <dict>\n    <key>x</key><string>%d</string>\n"
                    "    <key>y</key><string>%d</string>\n   </dict>\n" % (icon, -(length // 2 + 2), 2))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n <key>bullet</key>\n <dict>\n' + "".join(rows) +
            ' </dict>\n</dict>\n</plist>\n')
