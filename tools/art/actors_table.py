"""Who looks like what: one row per armature. The player's team wears warm
colours; enemy soldiers are cool blue-grey with helmets; zombies have green
skin and torn grey clothes; bosses are larger with a strong accent colour.

Armature names match "animationName" in playerList.plist / enemyList.plist.
Enemy ids 70-79 reuse the hero armatures (their catalogue says so)."""

# name: (shirt, pants, skin, hair, hair style, accent, body scale)
HEROES = {
    "hero01": ((204, 52, 40), (74, 52, 40), (242, 196, 150), (30, 24, 22), "short", (250, 210, 60), 1.0),
    "hero02": ((236, 132, 40), (90, 60, 44), (246, 204, 164), (110, 64, 34), "ponytail", (255, 240, 200), 1.0),
    "hero03": ((150, 96, 52), (70, 62, 48), (214, 160, 116), (40, 32, 28), "buzz", (220, 70, 40), 1.05),
    "hero04": ((228, 86, 110), (80, 50, 60), (248, 210, 176), (236, 196, 110), "long", (255, 230, 240), 1.0),
    "hero05": ((226, 180, 48), (84, 70, 50), (236, 186, 140), (44, 30, 24), "cap", (180, 50, 30), 1.0),
    "hero06": ((240, 112, 80), (96, 56, 48), (244, 200, 160), (130, 36, 30), "short_f", (255, 220, 120), 1.0),
    "hero07": ((142, 32, 42), (60, 44, 40), (230, 184, 140), (170, 170, 176), "spiky", (240, 160, 60), 1.0),
    "hero08": ((200, 44, 92), (70, 40, 54), (246, 206, 170), (24, 20, 24), "ponytail", (255, 200, 90), 1.0),
    "hero09": ((182, 82, 30), (66, 56, 46), (206, 150, 108), (200, 50, 30), "mohawk", (250, 200, 80), 1.05),
    "hero10": ((246, 208, 72), (110, 70, 50), (248, 212, 178), (96, 60, 80), "short_f", (220, 80, 40), 1.0),
    "hero11": ((172, 122, 62), (90, 76, 54), (228, 180, 136), (60, 50, 44), "beret", (200, 40, 40), 1.0),
    "hero12": ((244, 240, 232), (110, 96, 90), (246, 208, 172), (70, 46, 36), "long_glasses", (230, 90, 60), 1.0),
}
HERO_GENDER = {n: (0 if s in ("ponytail", "long", "short_f", "long_glasses") else 1)
               for n, (_, _, _, _, s, _, _) in HEROES.items()}

SOLDIER_SKIN = (226, 184, 146)
# name: (uniform, helmet, weapon kind, scale). Drawn facing right (ids < 70).
SOLDIERS = {
    "enemy50": ((96, 80, 150), (70, 60, 110), "pistol", 0.95),
    "enemy51": ((70, 94, 130), (56, 74, 100), "rifle", 1.0),
    "enemy52": ((48, 62, 96), (40, 50, 76), "mg", 1.08),
    "enemy53": ((48, 120, 128), (36, 90, 96), "blade", 1.0),
    "enemy54": ((96, 106, 120), (70, 78, 90), "shield", 1.05),
}

# name: (skin, clothes, pants, build, scale)
ZOMBIES = {
    "zombie80": ((132, 172, 104), (120, 116, 110), (72, 70, 80), "walker", 1.0),
    "zombie81": ((150, 186, 110), (140, 90, 80), (70, 60, 60), "thin", 0.95),
    "zombie82": ((120, 160, 96), (150, 140, 110), (90, 80, 70), "fat", 1.12),
    "zombie83": ((112, 150, 120), (90, 96, 120), (60, 60, 76), "biter", 1.0),
    "zombie84": ((160, 176, 96), (110, 70, 110), (60, 50, 66), "jumper", 1.0),
}
DOGS = {"zombie85": ((120, 130, 100), (90, 60, 60))}

# name: (skin, clothes, accent, build, scale)
BOSSES = {
    "boss90": ((150, 170, 120), (200, 200, 190), (170, 30, 30), "butcher", 1.35),
    "boss91": ((150, 130, 170), (70, 40, 90), (230, 200, 60), "tyrant", 1.42),
    "boss92": ((200, 150, 150), (120, 160, 100), (240, 90, 160), "mother", 1.38),
}

TARGETS = {"target95": ((240, 240, 230), (210, 40, 40), (130, 90, 50))}
