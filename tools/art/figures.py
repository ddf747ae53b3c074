"""Pictures of body parts for the side-view figures, facing left (the eye and
the hands are on the left). Every function returns a PIL image; sizes are in
points at body scale k."""
from PIL import Image

import draw
from draw import Canvas, shade


def blank(width, height):
    return Image.new("RGBA", (max(1, int(width)), max(1, int(height))), (0, 0, 0, 0))


def torso(k, shirt, accent=None, style="plain"):
    tw, th = 30 * k, 36 * k
    c = Canvas(tw + 6, th + 6)
    if style == "coat":
        c.rect(3, 3, tw + 3, th + 5, shirt, radius=6 * k)
        c.line([(tw * 0.55 + 3, 6), (tw * 0.55 + 3, th + 4)], shade(shirt, 0.7), 2)
    elif style == "fat":
        c.ellipse(1, 3, tw + 5, th + 5, shirt)
    else:
        c.rect(3, 3, tw + 3, th + 3, shirt, radius=6 * k)
        c.rect(4, th - 3 * k, tw + 2, th + 2, shade(shirt, 0.65), radius=2, outline=None)
    if style == "torn":
        for i in range(3):
            x = 6 + i * tw / 3
            c.polygon([(x, th + 3), (x + 4 * k, th - 5 * k), (x + 8 * k, th + 3)], shade(shirt, 0.55), outline=None)
        c.line([(8, 10 * k), (tw - 4, 16 * k)], (120, 30, 30, 255), 2)
    if style == "armour":
        c.rect(5, 7, tw + 1, th * 0.6, shade(shirt, 0.8), radius=4)
    if style == "apron":
        c.rect(6, 10 * k, tw, th + 4, (230, 230, 220), radius=3)
        c.ellipse(10, 18 * k, 16, 24 * k, (160, 30, 30), outline=None)
    if accent and style in ("plain", "coat"):
        c.rect(2, 2, tw + 4, 9 * k, accent, radius=3)
    return c.finish()


def head(k, skin, hair, style, eye=(34, 26, 30), mouth=None):
    r = 16 * k
    size = 2 * r + 14
    c = Canvas(size, size)
    cx = cy = size / 2
    if style in ("ponytail",):
        c.ellipse(cx + r * 0.5, cy - r * 0.2, cx + r * 1.35, cy + r * 1.0, hair)
    if style in ("long", "long_glasses"):
        c.rect(cx - r * 0.2, cy - r * 0.6, cx + r * 1.05, cy + r * 1.15, hair, radius=6)
    c.circle(cx, cy, r, skin)
    if style in ("short", "short_f", "ponytail", "long", "long_glasses", "spiky"):
        pts = [(cx - r * 0.95, cy - r * 0.25), (cx - r * 0.7, cy - r * 0.85), (cx, cy - r * 1.1),
               (cx + r * 0.8, cy - r * 0.8), (cx + r * 1.05, cy + r * 0.1), (cx + r * 0.5, cy - r * 0.2),
               (cx - r * 0.2, cy - r * 0.5)]
        if style == "spiky":
            pts = [(cx - r * 1.0, cy - r * 0.3), (cx - r * 0.9, cy - r * 1.2), (cx - r * 0.4, cy - r * 0.9),
                   (cx, cy - r * 1.45), (cx + r * 0.3, cy - r * 0.95), (cx + r * 0.9, cy - r * 1.2),
                   (cx + r * 1.05, cy + r * 0.1), (cx + r * 0.4, cy - r * 0.25)]
        c.polygon(pts, hair)
    elif style == "buzz":
        c.ellipse(cx - r * 0.95, cy - r * 1.02, cx + r * 1.0, cy - r * 0.1, hair)
        c.circle(cx, cy + r * 0.05, r * 0.9, skin, outline=None)
    elif style == "mohawk":
        c.polygon([(cx - r * 0.5, cy - r * 0.8), (cx - r * 0.2, cy - r * 1.5), (cx + r * 0.3, cy - r * 1.45),
                   (cx + r * 0.8, cy - r * 1.0), (cx + r * 0.6, cy - r * 0.6)], hair)
    elif style == "cap":
        c.ellipse(cx - r * 0.95, cy - r * 1.1, cx + r * 1.0, cy - r * 0.05, hair)
        c.rect(cx - r * 1.55, cy - r * 0.45, cx - r * 0.2, cy - r * 0.15, shade(hair, 0.7), radius=3)
    elif style == "beret":
        c.ellipse(cx - r * 0.9, cy - r * 1.25, cx + r * 1.2, cy - r * 0.35, (190, 40, 40))
        c.circle(cx + r * 0.9, cy - r * 0.55, r * 0.18, (250, 210, 60), width=1)
    elif style == "helmet":
        c.ellipse(cx - r * 1.1, cy - r * 1.15, cx + r * 1.1, cy + r * 0.15, hair)
        c.rect(cx - r * 1.2, cy - r * 0.15, cx + r * 1.15, cy + r * 0.1, shade(hair, 0.7), radius=2)
    elif style == "zombie":
        c.polygon([(cx - r * 0.4, cy - r * 0.95), (cx + r * 0.2, cy - r * 1.1), (cx + r * 0.9, cy - r * 0.6),
                   (cx + r * 0.5, cy - r * 0.5)], hair)
        c.line([(cx + r * 0.1, cy + r * 0.2), (cx + r * 0.6, cy + r * 0.5)], (90, 30, 30), 2)
    ex, ey = cx - r * 0.48, cy - r * 0.05
    if style == "zombie":
        c.circle(ex, ey, r * 0.2, (250, 240, 200), width=1.5)
        c.circle(ex - r * 0.05, ey, r * 0.08, (200, 30, 30), outline=None)
        c.line([(cx - r * 0.85, cy + r * 0.45), (cx - r * 0.3, cy + r * 0.55)], (70, 20, 20), 2.5)
    else:
        c.ellipse(ex - r * 0.12, ey - r * 0.2, ex + r * 0.12, ey + r * 0.2, eye, outline=None)
        c.line([(cx - r * 0.75, cy + r * 0.5), (cx - r * 0.4, cy + r * 0.52)], shade(skin, 0.55), 1.5)
    if style == "long_glasses":
        c.circle(ex, ey, r * 0.3, (0, 0, 0, 0), width=1.5)
        c.line([(ex + r * 0.3, ey), (cx + r * 0.3, ey - r * 0.1)], draw.OUTLINE, 1.5)
    if style == "helmet":
        c.rect(cx - r * 0.95, cy - r * 0.3, cx - r * 0.1, cy + r * 0.05, (150, 220, 240, 230), radius=2, width=1.5)
    if mouth == "jaw":
        c.polygon([(cx - r * 1.0, cy + r * 0.3), (cx - r * 0.2, cy + r * 0.35), (cx - r * 0.3, cy + r * 1.05),
                   (cx - r * 0.9, cy + r * 0.8)], (120, 40, 40))
        for i in range(3):
            x = cx - r * (0.9 - 0.22 * i)
            c.polygon([(x, cy + r * 0.33), (x + r * 0.1, cy + r * 0.55), (x + r * 0.2, cy + r * 0.33)],
                      (250, 250, 230), outline=None)
    return c.finish()


def leg(k, pants, boots):
    lw, ll = 13 * k, 31 * k
    c = Canvas(lw + 10, ll + 4)
    c.rect(5, 2, lw + 5, ll - 4, pants, radius=4)
    c.rect(1, ll - 8 * k, lw + 6, ll + 2, boots, radius=3)
    return c.finish()


def arm(k, sleeve, skin, length=24):
    al, aw = length * k, 10 * k
    c = Canvas(al + 4, aw + 4)
    c.rect(aw * 0.6, 2, al + 2, aw + 2, sleeve, radius=aw * 0.45)
    c.circle(2 + aw * 0.5, 2 + aw * 0.5, aw * 0.55, skin)
    return c.finish()


def claw_arm(k, sleeve, skin, length=30):
    al, aw = length * k, 11 * k
    c = Canvas(al + 6, aw + 8)
    c.rect(aw * 0.8, 4, al + 4, aw + 4, sleeve, radius=aw * 0.4)
    c.rect(2, 3, aw * 1.6, aw + 5, skin, radius=aw * 0.4)
    for i in range(3):
        y = 4 + i * aw / 3
        c.line([(3, y + 1), (0.5, y + 2)], (250, 240, 210), 1.5)
    return c.finish()


def muzzle_flash(k=1.0):
    c = Canvas(26 * k, 18 * k)
    w, h = 26 * k, 18 * k
    c.polygon([(0, h / 2), (w * 0.45, h * 0.1), (w * 0.6, h * 0.35), (w, h * 0.5), (w * 0.6, h * 0.65),
               (w * 0.45, h * 0.9)], (255, 220, 80), outline=(230, 110, 30), width=1.5)
    c.ellipse(w * 0.4, h * 0.3, w * 0.8, h * 0.7, (255, 250, 210), outline=None)
    return c.finish()


def shadow(width):
    c = Canvas(width, 8)
    c.ellipse(0, 0, width, 8, (0, 0, 0, 70), outline=None)
    return c.finish()
