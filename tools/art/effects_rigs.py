"""The small armatures: shell case, charge, rank stamps, skill hint, shine.

The shell case and the charge are removed by the game at their first
movement event, which is the movement's start. Both therefore carry a
blend-in: the flight happens while the armature blends from its setup pose
toward the first key frame, and the movement proper continues the same path,
so the effect reads the same whichever event removes it."""
import figures
from draw import Canvas, FONT_LATIN
from rig import Rig, display


def shell_case():
    rig = Rig("action/ShellCase")
    shell = Canvas(10, 5)
    shell.rect(0.5, 0.5, 9.5, 4.5, (230, 180, 60), radius=1.5, outline=(120, 80, 20), width=1)
    rig.bone("shell", x=0, y=0, displays=[rig.frame("shell", shell.finish())])
    rig.movement("eject", 20, [
        (0, {"shell": {"x": 10, "y": 14, "rotation": 200}}),
        (8, {"shell": {"x": 16, "y": 8, "rotation": 400}}, "quadIn"),
        (20, {"shell": {"x": 22, "y": -12, "rotation": 620}}),
    ], blend_in=10)
    return rig


def charge():
    rig = Rig("action/manniu")
    horn = Canvas(120, 90)
    horn.polygon([(4, 45), (60, 8), (116, 22), (96, 45), (116, 68), (60, 82)], (255, 170, 60, 200),
                 outline=(200, 70, 30), width=3)
    horn.polygon([(24, 45), (66, 24), (96, 45), (66, 66)], (255, 240, 170, 220), outline=None)
    dust = Canvas(60, 30)
    dust.ellipse(2, 4, 58, 28, (200, 180, 150, 180), outline=None)
    rig.bone("dust", x=30, y=-30, z=0, displays=[rig.frame("dust", dust.finish())])
    rig.bone("rush", x=-20, y=0, z=1, displays=[rig.frame("rush", horn.finish())])
    rig.movement("charge", 30, [
        (0, {"rush": {"x": -20, "scaleX": 1.1}, "dust": {"x": 10, "scaleX": 1.4}}),
        (15, {"rush": {"x": -40, "scaleX": 1.2}, "dust": {"x": 20, "scaleX": 1.8, "color": [255, 255, 255, 160]}}),
        (30, {"rush": {"x": -60, "scaleX": 1.0, "color": [255, 255, 255, 0]},
              "dust": {"x": 30, "scaleX": 2.0, "color": [255, 255, 255, 0]}}),
    ], blend_in=12)
    return rig


def rank_stamps():
    """Movements 0, 1, 2: low, middle and top rank; each holds its last frame."""
    rig = Rig("SSS")
    colours = [((120, 200, 255), "S"), ((255, 200, 60), "SS"), ((255, 90, 60), "SSS")]
    displays = []
    for i, (colour, text) in enumerate(colours):
        c = Canvas(150, 96)
        c.rect(4, 8, 146, 88, (40, 30, 40, 200), radius=16, outline=colour, width=4)
        c.text(75, 48, text, 58 if len(text) < 3 else 50, colour, font=FONT_LATIN, stroke=3)
        displays.append(rig.frame("rank%d" % i, c.finish()))
    rig.bone("stamp", displays=displays, display=0)
    for i in range(3):
        rig.movement("rank%d" % i, 24, [
            (0, {"stamp": {"display": i, "scaleX": 3.0, "scaleY": 3.0, "color": [255, 255, 255, 0]}}, "quadOut"),
            (10, {"stamp": {"display": i, "scaleX": 0.9, "scaleY": 0.9}}),
            (16, {"stamp": {"display": i, "scaleX": 1.08, "scaleY": 1.08}}),
            (24, {"stamp": {"display": i}}),
        ])
    return rig


def skill_hint():
    """A looping "upgrade available" hint: a pulsing ring and a rising arrow in 140 x 140."""
    rig = Rig("skill_tishi")
    ring = Canvas(140, 140)
    ring.circle(70, 70, 62, (0, 0, 0, 0), outline=(120, 255, 140), width=5)
    arrow = Canvas(44, 52)
    arrow.polygon([(22, 2), (42, 24), (30, 24), (30, 50), (14, 50), (14, 24), (2, 24)], (120, 255, 140),
                  outline=(20, 110, 40), width=2.5)
    rig.bone("ring", displays=[rig.frame("ring", ring.finish())])
    rig.bone("arrow", x=30, y=30, z=1, displays=[rig.frame("arrow", arrow.finish())])
    rig.movement("hint", 48, [
        (0, {"ring": {"scaleX": 0.92, "scaleY": 0.92, "color": [255, 255, 255, 140]},
             "arrow": {"y": -12, "color": [255, 255, 255, 0]}}),
        (24, {"ring": {"scaleX": 1.0, "scaleY": 1.0}, "arrow": {"y": 0}}),
        (48, {"ring": {"scaleX": 0.92, "scaleY": 0.92, "color": [255, 255, 255, 140]},
              "arrow": {"y": 10, "color": [255, 255, 255, 0]}}),
    ], loop=True)
    return rig


def shine():
    """A looping light band sweeping over a 165 x 281 frame."""
    rig = Rig("liuguang")
    rig.bone("frame", displays=[rig.frame("frame", figures.blank(165, 281))])
    band = Canvas(60, 281)
    band.polygon([(30, 0), (60, 0), (30, 281), (0, 281)], (255, 255, 240, 120), outline=None)
    band.polygon([(40, 0), (50, 0), (20, 281), (10, 281)], (255, 255, 255, 170), outline=None)
    rig.bone("band", x=0, y=0, z=1, displays=[display(rig.frame("band", band.finish()))])
    rig.movement("sweep", 90, [
        (0, {"band": {"x": -60, "color": [255, 255, 255, 0]}}),
        (15, {"band": {"x": -40}}),
        (45, {"band": {"x": 40}}),
        (60, {"band": {"x": 60, "color": [255, 255, 255, 0]}}),
        (90, {"band": {"x": 60, "color": [255, 255, 255, 0]}}),
    ], loop=True)
    return rig


def all_effect_rigs():
    return [shell_case(), charge(), rank_stamps(), skill_hint(), shine()]
