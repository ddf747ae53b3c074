"""Character and enemy armatures, from the rows of actors_table."""
import actors_table as table
import figures
import humanoid
import weapons
from draw import Canvas, shade
from rig import Rig, display

BOOTS = (50, 40, 36)


def hero(name):
    shirt, pants, skin, hair, style, accent, k = table.HEROES[name]
    torso_style = "coat" if name in ("hero11", "hero12") else "plain"
    parts = {
        "torso": figures.torso(k, shirt, accent if name != "hero12" else None, torso_style),
        "head": figures.head(k, skin, hair, style),
        "leg_back": figures.leg(k, shade(pants, 0.8), shade(BOOTS, 0.8)),
        "leg_front": figures.leg(k, pants, BOOTS),
        "arm_back": figures.arm(k, shade(shirt, 0.78), shade(skin, 0.88)),
        "arm_front": figures.arm(k, shirt, skin),
    }
    rig = humanoid.build(name, k, parts, gun_picture=weapons.gun(2000, k))
    humanoid.hero_movements(rig, k)
    return rig


def soldier(name):
    uniform, helmet, kind, k = table.SOLDIERS[name]
    skin = table.SOLDIER_SKIN
    parts = {
        "torso": figures.torso(k, uniform, None, "armour"),
        "head": figures.head(k, skin, helmet, "helmet"),
        "leg_back": figures.leg(k, shade(uniform, 0.65), shade(BOOTS, 0.8)),
        "leg_front": figures.leg(k, shade(uniform, 0.8), BOOTS),
        "arm_back": figures.arm(k, shade(uniform, 0.7), shade(skin, 0.88)),
        "arm_front": figures.arm(k, uniform, skin),
    }
    gun_ids = {"pistol": 1000, "rifle": 2004, "mg": 2003}
    if kind in gun_ids:
        rig = humanoid.build(name, k, parts, hold="gun", gun_picture=weapons.gun(gun_ids[kind], k))
        humanoid.enemy_movements(rig, k, "soldier")
    else:
        rig = humanoid.build(name, k, parts, hold=kind)
        humanoid.enemy_movements(rig, k, "melee")
    rig.mirror()  # ids below 70 are drawn facing right
    return rig


def zombie(name):
    skin, clothes, pants, build, k = table.ZOMBIES[name]
    parts = {
        "torso": figures.torso(k, clothes, None, "fat" if build == "fat" else "torn"),
        "head": figures.head(k, skin, (70, 80, 60), "zombie", mouth="jaw" if build == "biter" else None),
        "leg_back": figures.leg(k, shade(pants, 0.75), shade(skin, 0.7)),
        "leg_front": figures.leg(k, pants, shade(skin, 0.85)),
        "arm_back": figures.claw_arm(k, shade(clothes, 0.75), shade(skin, 0.85)),
        "arm_front": figures.claw_arm(k, clothes, skin),
    }
    hunch = {"walker": 8, "thin": 12, "fat": 4, "biter": 14, "jumper": 10}[build]
    rig = humanoid.build(name, k, parts, hold="claws", body_x=4, hunch=hunch)
    humanoid.enemy_movements(rig, k, "zombie")
    return rig


def boss(name):
    skin, clothes, accent, build, k = table.BOSSES[name]
    torso_style = {"butcher": "apron", "tyrant": "armour", "mother": "fat"}[build]
    parts = {
        "torso": figures.torso(k, clothes, None, torso_style),
        "head": figures.head(k, skin, accent, "zombie", mouth="jaw"),
        "leg_back": figures.leg(k, shade(clothes, 0.6), shade(skin, 0.7)),
        "leg_front": figures.leg(k, shade(clothes, 0.75), shade(skin, 0.8)),
        "arm_back": figures.claw_arm(k, shade(accent, 0.7), shade(skin, 0.85), length=32),
        "arm_front": figures.claw_arm(k, accent, skin, length=32),
    }
    hold = "cleaver" if build == "butcher" else "claws"
    rig = humanoid.build(name, k, parts, hold=hold, body_x=2, hunch=6)
    humanoid.enemy_movements(rig, k, "boss")
    return rig


def dog(name):
    fur, collar = table.DOGS[name]
    bw, bh = 128, 72
    rig = Rig(name)
    rig.bone("hitbox", z=-10, displays=[rig.frame("hitbox", figures.blank(bw, bh))])
    feet = -bh / 2
    rig.bone("body", x=6, y=feet + 30, z=0)
    body = Canvas(66, 30)
    body.ellipse(2, 2, 64, 28, fur)
    body.line([(20, 8), (30, 14), (40, 8)], shade(fur, 0.6), 2)
    leg = Canvas(12, 30)
    leg.rect(2, 2, 10, 28, shade(fur, 0.85), radius=4)
    leg_back = Canvas(12, 30)
    leg_back.rect(2, 2, 10, 28, shade(fur, 0.65), radius=4)
    head = Canvas(40, 30)
    head.polygon([(2, 16), (14, 6), (30, 4), (38, 14), (30, 26), (12, 24)], fur)
    head.polygon([(24, 6), (30, 0.5), (33, 9)], shade(fur, 0.7))
    head.circle(15, 12, 2.5, (230, 40, 30), outline=None)
    for i in range(3):
        head.polygon([(4 + i * 4, 18), (6 + i * 4, 23), (8 + i * 4, 18)], (250, 250, 230), outline=None)
    tail = Canvas(24, 10)
    tail.rect(2, 2, 22, 8, shade(fur, 0.8), radius=4)
    leg_dy = -13
    rig.bone("leg_bl", "body", x=20, y=0, z=1, displays=[display(rig.frame("leg_far", leg_back.finish()), y=leg_dy)])
    rig.bone("leg_fl", "body", x=-20, y=0, z=1,
             displays=[display(rig.frame("leg_far2", leg_back.finish()), y=leg_dy)])
    rig.bone("tail", "body", x=30, y=6, z=2, rotation=25, displays=[display(rig.frame("tail", tail.finish()), x=10)])
    rig.bone("torso", "body", z=3, displays=[display(rig.frame("torso", body.finish()), y=4)])
    rig.bone("leg_br", "body", x=24, y=0, z=4, displays=[display(rig.frame("leg", leg.finish()), y=leg_dy)])
    rig.bone("leg_fr", "body", x=-16, y=0, z=4, displays=[display(rig.frame("leg2", leg.finish()), y=leg_dy)])
    rig.bone("head", "torso", x=-34, y=12, z=5, displays=[display(rig.frame("head", head.finish()), x=-8)])
    stride = {"leg_fr": {"rotation": -30}, "leg_bl": {"rotation": -30}, "leg_fl": {"rotation": 30},
              "leg_br": {"rotation": 30}}
    stride2 = {b: {"rotation": -v["rotation"]} for b, v in stride.items()}
    rig.movement("stand", 60, [(0, {"tail": {"rotation": 10}}), (30, {"tail": {"rotation": -10},
                                                                       "torso": {"y": 1}}),
                               (60, {"tail": {"rotation": 10}})], loop=True, blend_in=4)
    rig.movement("fall", 16, [(0, {}), (10, humanoid.add(stride, {"head": {"rotation": -15}}))], blend_in=2)
    rig.movement("walk", 20, [(0, stride), (5, {"body": {"y": 3}}), (10, stride2), (15, {"body": {"y": 3}}),
                              (20, stride)], loop=True, blend_in=3)
    rig.movement("attack", 24, [(0, {}), (8, {"body": {"x": 6}, "head": {"rotation": -20}}),
                                (14, {"body": {"x": -12}, "head": {"rotation": 15}}), (24, {})],
                 events=[(23, "100")])
    rig.movement("skill", 36, [(0, {}), (10, {"head": {"rotation": -30}, "torso": {"rotation": -10}}),
                               (28, {"head": {"rotation": -34}, "torso": {"rotation": -12}}), (36, {})])
    rig.movement("unused", 60, [(0, {}), (60, {})], loop=True)
    rig.movement("takeoff", 14, [(0, {}), (5, {"body": {"y": -5}}), (14, humanoid.add(stride, {"body": {"y": 8},
                                                                                           "torso": {"rotation": -15}}))])
    rig.movement("landing", 14, [(0, {"body": {"y": -6}, "torso": {"scaleY": 0.9}}), (14, {})])
    return rig


def target(name):
    face, ring, wood = table.TARGETS[name]
    bw, bh = 96, 96
    rig = Rig(name)
    rig.bone("hitbox", z=-10, displays=[rig.frame("hitbox", figures.blank(bw, bh))])
    post = Canvas(14, 50)
    post.rect(3, 2, 11, 48, wood, radius=2)
    base = Canvas(50, 12)
    base.rect(2, 2, 48, 10, shade(wood, 0.7), radius=3)
    board = Canvas(70, 70)
    for i, colour in enumerate([face, ring, face, ring]):
        r = 33 - i * 8.5
        board.circle(35, 35, r, colour, width=2)
    board.circle(35, 35, 4, (250, 220, 60), width=1.5)
    rig.bone("base", x=0, y=-bh / 2 + 6, z=0, displays=[rig.frame("base", base.finish())])
    rig.bone("post", "base", x=0, y=4, z=1, displays=[display(rig.frame("post", post.finish()), y=24)])
    rig.bone("board", "post", x=0, y=48, z=2, displays=[display(rig.frame("board", board.finish()), y=0)])
    wobble = [(0, {"board": {"rotation": 2}}), (30, {"board": {"rotation": -2}}), (60, {"board": {"rotation": 2}})]

    def topple(name_, sign):
        rig.movement(name_, 30, [
            (0, {}),
            (6, {"board": {"rotation": sign * 20, "y": 4}, "post": {"rotation": sign * 6}}),
            (30, {"board": {"rotation": sign * 80, "x": -sign * 30, "y": -40, "color": [255, 255, 255, 0]},
                  "post": {"rotation": sign * 40, "color": [255, 255, 255, 0]}, "base": {"color": [255, 255, 255, 0]}}),
        ])

    rig.movement("stand", 60, wobble, loop=True)
    topple("break_right", -1)  # the player on the left knocks it to the right
    rig.movement("walk", 60, wobble, loop=True)
    topple("break_left", 1)
    for extra in ("skill", "unused", "takeoff", "landing"):
        rig.movement(extra, 60, wobble, loop=True)
    return rig


def all_actor_rigs():
    rigs = [hero(n) for n in table.HEROES]
    rigs += [soldier(n) for n in table.SOLDIERS]
    rigs += [zombie(n) for n in table.ZOMBIES]
    rigs += [dog(n) for n in table.DOGS]
    rigs += [boss(n) for n in table.BOSSES]
    rigs += [target(n) for n in table.TARGETS]
    return rigs
