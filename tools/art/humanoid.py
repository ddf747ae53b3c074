"""The two-legged rig every character, soldier, zombie and boss shares, and
their movements.

Armature space is y up, origin at the centre of the body box: the game puts
the armature's origin at the middle of the actor's box, so the box around the
setup pose must be centred on the origin (a transparent "hitbox" picture
fixes its size exactly). Art faces left; soldiers are mirrored afterwards."""
import figures
import weapons
from rig import Rig, display

HERO_BOX = (128, 108)


def box_for(k):
    if k <= 1.06:
        return HERO_BOX
    return (144 if k < 1.3 else 150, int(round(108 * k / 2)) * 2)


def build(name, k, parts, box=None, hold="gun", gun_picture=None, body_x=8.0, hunch=0.0):
    """parts: dict with torso, head, leg_back, leg_front, arm_back, arm_front images.
    hold: "gun" (bones qiang and fire), "blade", "shield", "claws" or "none"."""
    bw, bh = box or box_for(k)
    rig = Rig(name)
    feet = -bh / 2
    leg_len = 31 * k
    hip = feet + leg_len + 1
    rig.bone("hitbox", x=0, y=0, z=-10, displays=[rig.frame("hitbox", figures.blank(bw, bh))])
    rig.bone("body", x=body_x * k, y=hip, z=0)
    leg_img = parts["leg_back"]
    leg_dy = -(leg_img.height / 2) + 2
    rig.bone("leg_back", "body", x=5 * k, y=0, z=1, displays=[display(rig.frame("leg_back", leg_img), y=leg_dy)])
    arm_len = parts["arm_back"].width
    rig.bone("arm_back", "body", x=3 * k, y=29 * k, z=2, rotation=25,
             displays=[display(rig.frame("arm_back", parts["arm_back"]), x=-arm_len / 2 + 3)])
    t_img = parts["torso"]
    rig.bone("torso", "body", x=0, y=0, z=3, rotation=hunch,
             displays=[display(rig.frame("torso", t_img), y=t_img.height / 2 - 3)])
    rig.bone("leg_front", "body", x=-5 * k, y=0, z=4,
             displays=[display(rig.frame("leg_front", parts["leg_front"]), y=leg_dy)])
    h_img = parts["head"]
    rig.bone("head", "torso", x=-1 * k, y=33 * k, z=5, displays=[display(rig.frame("head", h_img), y=12 * k)])
    if hold == "gun":
        rig.bone("qiang", "torso", x=-26 * k, y=25 * k, z=6, displays=[rig.frame("gun", gun_picture)])
        rig.bone("fire", "qiang", x=-30 * k, y=2 * k, z=8,
                 displays=["", rig.frame("flash", figures.muzzle_flash(k))], display=0)
    elif hold in ("blade", "shield", "cleaver"):
        pic = {"blade": weapons.blade, "shield": weapons.shield, "cleaver": weapons.cleaver}[hold](k)
        x = {"blade": -30 * k, "shield": -24 * k, "cleaver": -30 * k}[hold]
        rig.bone("qiang", "torso", x=x, y=22 * k, z=6, displays=[rig.frame(hold, pic)])
    a_img = parts["arm_front"]
    rest = 12 if hold == "gun" else (0 if hold == "claws" else 20)
    rig.bone("arm_front", "torso", x=-2 * k, y=29 * k, z=7, rotation=rest,
             displays=[display(rig.frame("arm_front", a_img), x=-a_img.width / 2 + 3)])
    return rig


# --- poses -----------------------------------------------------------------------

def add(*poses):
    out = {}
    for pose in poses:
        for bone, values in pose.items():
            slot = out.setdefault(bone, {})
            for key, v in values.items():
                if key in ("scaleX", "scaleY"):
                    slot[key] = slot.get(key, 1.0) * v
                elif key in ("display", "color"):
                    slot[key] = v
                else:
                    slot[key] = slot.get(key, 0.0) + v
    return out


# Where each carrying style puts the weapon, relative to the rifle hold.
FLAG_HOLD = {
    1: {"qiang": {"x": 3, "y": 2}, "fire": {"x": 15}, "arm_front": {"rotation": -8}},
    2: {"qiang": {}, "fire": {}, "arm_front": {}},
    4: {"qiang": {"x": 2, "y": -6}, "fire": {"x": -3}, "arm_front": {"rotation": 14}},
    5: {"qiang": {"x": 6, "y": 10}, "fire": {"x": -8}, "arm_front": {"rotation": -22},
        "arm_back": {"rotation": -30}},
    6: {"qiang": {}, "fire": {}, "arm_front": {}},
}


def scaled(pose, k):
    out = {}
    for bone, values in pose.items():
        out[bone] = {key: (v * k if key in ("x", "y") else v) for key, v in values.items()}
    return out


def hold(flag, k):
    return scaled(FLAG_HOLD[flag], k)


def breathe(rig, name, base, k, loop_frames=60):
    rig.movement(name, loop_frames, [
        (0, add(base)),
        (loop_frames // 2, add(base, {"torso": {"y": 1.2 * k}, "head": {"y": 0.6 * k}, "arm_back": {"rotation": 3}})),
        (loop_frames, add(base)),
    ], loop=True, blend_in=4)


def idle(rig, name, base, k):
    rig.movement(name, 120, [
        (0, add(base)),
        (30, add(base, {"head": {"rotation": 9}, "torso": {"y": 1 * k}})),
        (60, add(base, {"torso": {"y": 1.5 * k}, "arm_back": {"rotation": -8}})),
        (90, add(base, {"head": {"rotation": -7}, "torso": {"y": 1 * k}})),
        (120, add(base)),
    ], loop=True, blend_in=6)


def walk(rig, name, base, k, period=24, stride=32, bob=3.0, arms=True, lean=6):
    quarter = period // 4
    swing = {"arm_back": {"rotation": -22}} if arms else {}
    swing_back = {"arm_back": {"rotation": 22}} if arms else {}
    lean_pose = {"torso": {"rotation": lean}, "head": {"rotation": -lean * 0.6}}
    rig.movement(name, period, [
        (0, add(base, lean_pose, {"leg_front": {"rotation": -stride}, "leg_back": {"rotation": stride}}, swing)),
        (quarter, add(base, lean_pose, {"body": {"y": bob * k}})),
        (2 * quarter, add(base, lean_pose, {"leg_front": {"rotation": stride}, "leg_back": {"rotation": -stride}},
                          swing_back)),
        (3 * quarter, add(base, lean_pose, {"body": {"y": bob * k}})),
        (period, add(base, lean_pose, {"leg_front": {"rotation": -stride}, "leg_back": {"rotation": stride}}, swing)),
    ], loop=True, blend_in=3)


def airborne(rig, name, base, k, flail=False):
    tuck = {"leg_front": {"rotation": -55, "y": 4 * k}, "leg_back": {"rotation": 30}, "body": {"y": 3 * k},
            "arm_back": {"rotation": -70 if flail else -45}}
    rig.movement(name, 16, [
        (0, add(base)),
        (8, add(base, tuck)),
        (16, add(base, tuck, {"leg_front": {"rotation": 10}, "arm_back": {"rotation": 15 if flail else 5}})),
    ], blend_in=2)


def shoot(rig, name, base, k, event="100", thrust=False):
    if thrust:
        rig.movement(name, 16, [
            (0, add(base, {"qiang": {"x": 3 * k}})),
            (4, add(base, {"qiang": {"x": -12 * k}, "arm_front": {"x": -6 * k}, "fire": {"display": 1},
                           "torso": {"rotation": 8}})),
            (9, add(base, {"qiang": {"x": -8 * k}, "arm_front": {"x": -4 * k}, "fire": {"display": 0}})),
            (16, add(base)),
        ], events=[(15, event)])
        return
    rig.movement(name, 12, [
        (0, add(base, {"qiang": {"x": 5 * k, "rotation": -6}, "arm_front": {"x": 3 * k}, "torso": {"rotation": -3},
                       "fire": {"display": 1}})),
        (4, add(base, {"qiang": {"x": 2 * k}, "arm_front": {"x": 1 * k}, "fire": {"display": 0}})),
        (12, add(base)),
    ], events=[(11, event)])


def reload(rig, name, base, k):
    down = {"qiang": {"rotation": -35, "y": -2 * k}, "arm_front": {"rotation": 10},
            "arm_back": {"rotation": -35, "x": -6 * k}, "head": {"rotation": 8}}
    rig.movement(name, 40, [
        (0, add(base)),
        (10, add(base, down)),
        (20, add(base, down, {"arm_back": {"rotation": 20, "y": -3 * k}})),
        (30, add(base, down)),
        (40, add(base)),
    ], blend_in=3)


def raise_arms(rig, name, base, k, loop=True):
    up = {"arm_front": {"rotation": -80}, "arm_back": {"rotation": -115}, "torso": {"y": 3 * k},
          "head": {"rotation": -10}, "qiang": {"rotation": -30}}
    rig.movement(name, 30, [
        (0, add(base, up)),
        (15, add(base, up, {"torso": {"y": 2 * k}, "arm_back": {"rotation": -8}})),
        (30, add(base, up)),
    ], loop=loop, blend_in=4)


def throw(rig, name, base, k):
    rig.movement(name, 24, [
        (0, add(base)),
        (8, add(base, {"arm_back": {"rotation": -150}, "torso": {"rotation": -8}, "head": {"rotation": 4}})),
        (13, add(base, {"arm_back": {"rotation": 15}, "torso": {"rotation": 10}})),
        (24, add(base)),
    ], events=[(23, "101")])


HERO_ORDER = [
    ("run", 1), ("fire", 1), ("reload", 1), ("unused", 1), ("jump", 1), ("run", 2), ("fire", 2), ("unused", 2),
    ("jump", 2), ("run", 4), ("fire", 4), ("unused", 4), ("jump", 4), ("run", 5), ("fire", 5), ("unused", 5),
    ("jump", 5), ("fire", 6), ("skill", 0), ("idle", 1), ("idle", 2), ("idle", 4), ("idle", 5), ("throw", 0),
    ("stand", 1), ("stand", 2), ("stand", 4), ("stand", 5),
]


def hero_movements(rig, k):
    """The 28 movements the player's animation table plays by index."""
    for index, (kind, flag) in enumerate(HERO_ORDER):
        base = hold(flag, k) if flag else {}
        name = "%s_%d" % (kind, flag) if flag else kind
        if kind == "run":
            walk(rig, name, base, k, period=30 if flag == 4 else 24)
        elif kind == "fire":
            shoot(rig, name, base, k, thrust=(flag == 6))
        elif kind == "reload":
            reload(rig, name, base, k)
        elif kind == "jump":
            airborne(rig, name, base, k)
        elif kind == "skill":
            raise_arms(rig, name, base, k)
        elif kind == "idle":
            idle(rig, name, base, k)
        elif kind == "throw":
            throw(rig, name, hold(2, k), k)
        else:  # stand, and the unused slots show the stand of their set
            breathe(rig, "%s_%d" % (kind, flag), base, k)
        assert len(rig.movements) == index + 1


def enemy_movements(rig, k, style):
    """Movements 0-7: stand, jump/fall, walk, attack, skill, unused, take-off, landing."""
    zombie = style in ("zombie", "boss")
    base = {}
    if zombie:
        rig.movement("stand", 80, [
            (0, {"torso": {"rotation": 2}, "arm_front": {"rotation": 4}, "head": {"rotation": 4}}),
            (40, {"torso": {"rotation": -2}, "arm_front": {"rotation": -6}, "arm_back": {"rotation": 6},
                  "head": {"rotation": -5}}),
            (80, {"torso": {"rotation": 2}, "arm_front": {"rotation": 4}, "head": {"rotation": 4}}),
        ], loop=True, blend_in=4)
    else:
        breathe(rig, "stand", base, k)
    airborne(rig, "fall", base, k, flail=True)
    if zombie:
        walk(rig, "walk", base, k, period=44, stride=24, bob=2, arms=False, lean=4)
    else:
        walk(rig, "walk", base, k, period=32, stride=28)
    if style == "soldier":
        shoot(rig, "attack", base, k)
        rig.movements[-1]["duration"] = 24
        rig.movements[-1]["events"] = [{"frame": 23, "name": "100"}]
    elif style == "melee":
        rig.movement("attack", 24, [
            (0, {}),
            (8, {"qiang": {"rotation": -50, "x": 4 * k}, "arm_front": {"rotation": -50}, "torso": {"rotation": -6}}),
            (14, {"qiang": {"rotation": 40, "x": -8 * k}, "arm_front": {"rotation": 30}, "torso": {"rotation": 10}}),
            (24, {}),
        ], events=[(23, "100")])
    else:
        rig.movement("attack", 30, [
            (0, {}),
            (10, {"torso": {"rotation": -8}, "arm_front": {"rotation": -40}, "arm_back": {"rotation": -40},
                  "head": {"rotation": -8}}),
            (16, {"torso": {"rotation": 14}, "arm_front": {"rotation": 20, "x": -6 * k},
                  "arm_back": {"rotation": 25}, "body": {"x": -6 * k}, "head": {"rotation": 8}}),
            (30, {}),
        ], events=[(29, "100")])
    rig.movement("skill", 36, [
        (0, {}),
        (8, {"torso": {"y": 3 * k, "rotation": -6}, "head": {"rotation": -18}, "arm_front": {"rotation": -70},
             "arm_back": {"rotation": -100}}),
        (28, {"torso": {"y": 4 * k, "rotation": -8}, "head": {"rotation": -22}, "arm_front": {"rotation": -80},
              "arm_back": {"rotation": -110}}),
        (36, {}),
    ], blend_in=2)
    if zombie:
        rig.movement("unused", 80, [(0, {}), (80, {})], loop=True)
    else:
        breathe(rig, "unused", base, k)
    rig.movement("takeoff", 14, [
        (0, {}),
        (5, {"body": {"y": -6 * k}, "leg_front": {"rotation": -30}, "leg_back": {"rotation": 30},
             "arm_back": {"rotation": 30}}),
        (14, {"body": {"y": 10 * k}, "leg_front": {"rotation": -45}, "leg_back": {"rotation": 25},
              "arm_back": {"rotation": -90}, "arm_front": {"rotation": -40}}),
    ])
    rig.movement("landing", 14, [
        (0, {"body": {"y": -8 * k}, "torso": {"scaleY": 0.9}, "leg_front": {"rotation": -25},
             "leg_back": {"rotation": 25}}),
        (14, {}),
    ])
