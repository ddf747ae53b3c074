"""Side views of the weapons, muzzle on the left. One drawing per weapon id
serves the bone picture "%d.png" (gunpicture sheet), the list icons and the
thrown pictures."""
from draw import Canvas, shade

METAL = (70, 74, 82)
DARK = (44, 46, 52)
WOOD = (150, 98, 56)

# id: (kind, length, body colour, trim colour)
GUNS = {
    1000: ("pistol", 30, METAL, DARK),
    1001: ("revolver", 34, (150, 150, 160), WOOD),
    1002: ("pistol_big", 36, (190, 170, 110), DARK),
    1003: ("pistol_silenced", 40, (50, 50, 60), (30, 30, 36)),
    1004: ("pistol", 32, (110, 96, 80), WOOD),
    2000: ("smg", 44, DARK, METAL),
    2001: ("shotgun", 54, (110, 70, 50), METAL),
    2002: ("hammer", 52, (120, 130, 150), (230, 170, 50)),
    2003: ("mg", 62, (70, 84, 60), DARK),
    2004: ("rifle", 56, WOOD, DARK),
    2005: ("rifle", 56, (60, 64, 60), DARK),
    2006: ("sniper", 68, (60, 70, 58), DARK),
    2007: ("sniper", 68, (80, 100, 70), DARK),
    2008: ("gatling", 64, (90, 90, 98), (200, 160, 60)),
    3000: ("rocket", 70, (90, 110, 70), (200, 60, 40)),
    3001: ("rocket", 72, (120, 120, 128), (240, 200, 60)),
}
GRENADES = {4000: (70, 110, 60), 4001: (60, 90, 150), 4002: (220, 210, 200)}


def gun(gun_id, scale=1.0):
    kind, length, body, trim = GUNS[gun_id]
    L = length * scale
    h = (26 if kind in ("hammer", "gatling", "mg", "rocket") else 20) * scale
    c = Canvas(L + 4, h + 4)
    s = scale
    mid = 2 + h * 0.4
    if kind.startswith("pistol") or kind == "revolver":
        barrel = L * (0.62 if kind != "pistol_silenced" else 0.8)
        c.rect(2, mid - 4 * s, 2 + barrel, mid + 3 * s, body, radius=2 * s)
        c.polygon([(L * 0.45, mid + 2 * s), (L * 0.75, mid + 2 * s), (L * 0.9, h + 1), (L * 0.62, h + 1)], trim)
        c.rect(L * 0.4, mid - 5 * s, L - 1, mid + 4 * s, shade(body, 0.8), radius=2 * s)
        if kind == "revolver":
            c.circle(L * 0.42, mid, 4 * s, shade(body, 0.7), width=1.5)
        if kind == "pistol_silenced":
            c.rect(2, mid - 3 * s, L * 0.3, mid + 2 * s, (30, 30, 30), radius=2, width=1.5)
    elif kind in ("smg", "rifle", "sniper", "shotgun", "mg"):
        c.rect(2, mid - 2.5 * s, L * 0.45, mid + 1.5 * s, DARK, radius=1)
        c.rect(L * 0.25, mid - 4.5 * s, L * 0.8, mid + 4 * s, body, radius=2 * s)
        c.polygon([(L * 0.72, mid - 3 * s), (L + 1, mid - 1 * s), (L + 1, h - 2 * s), (L * 0.8, mid + 4 * s)], trim)
        c.rect(L * 0.5, mid + 3 * s, L * 0.58, h + 1, trim, radius=1, width=1.5)
        if kind in ("rifle", "smg", "mg"):
            c.polygon([(L * 0.38, mid + 3 * s), (L * 0.46, mid + 3 * s), (L * 0.42, h + 1), (L * 0.34, h)],
                      shade(body, 0.7), width=1.5)
        if kind == "sniper":
            c.rect(L * 0.35, 1, L * 0.62, mid - 4 * s, (30, 30, 40), radius=2, width=1.5)
        if kind == "shotgun":
            c.rect(L * 0.12, mid + 1 * s, L * 0.4, mid + 5 * s, (140, 100, 60), radius=2, width=1.5)
        if kind == "mg":
            c.rect(L * 0.4, mid + 3 * s, L * 0.56, h + 1, (90, 80, 40), radius=2, width=1.5)
    elif kind == "hammer":
        c.rect(L * 0.25, mid - 2 * s, L + 1, mid + 3 * s, trim, radius=2)
        c.rect(2, 3, L * 0.34, h + 1, body, radius=3 * s)
        c.rect(L * 0.1, 5, L * 0.22, h - 1, shade(body, 1.3), radius=2, outline=None)
    elif kind == "gatling":
        for i in range(3):
            y = mid - 5 * s + i * 4 * s
            c.rect(2, y, L * 0.5, y + 3 * s, METAL, radius=1, width=1.2)
        c.rect(L * 0.45, mid - 7 * s, L * 0.85, mid + 7 * s, body, radius=3 * s)
        c.rect(L * 0.8, mid - 3 * s, L + 1, h, trim, radius=2 * s)
    elif kind == "rocket":
        c.rect(L * 0.08, mid - 6 * s, L * 0.96, mid + 6 * s, body, radius=5 * s)
        c.rect(2, mid - 8 * s, L * 0.14, mid + 8 * s, shade(body, 0.7), radius=2 * s)
        c.rect(L * 0.4, mid + 5 * s, L * 0.48, h + 1, DARK, radius=1, width=1.5)
        c.rect(L * 0.55, mid - 6 * s, L * 0.62, mid + 6 * s, trim, radius=0, outline=None)
    return c.finish()


def grenade(gun_id, size):
    body = GRENADES[gun_id]
    c = Canvas(size, size)
    r = size * 0.36
    cx, cy = size * 0.5, size * 0.56
    w = max(2, size / 24)
    c.circle(cx, cy, r, body, width=w)
    c.rect(cx - r * 0.35, cy - r * 1.35, cx + r * 0.35, cy - r * 0.8, (120, 120, 130), radius=2, width=w)
    c.line([(cx + r * 0.3, cy - r * 1.15), (cx + r * 0.9, cy - r * 0.95), (cx + r * 0.9, cy - r * 0.4)],
           (40, 40, 44), w)
    c.line([(cx - r * 0.7, cy), (cx + r * 0.7, cy)], shade(body, 0.6), w * 0.8)
    c.ellipse(cx - r * 0.55, cy - r * 0.6, cx - r * 0.15, cy - r * 0.25, shade(body, 1.5), outline=None)
    return c.finish()


def blade(k):
    c = Canvas(46 * k, 14 * k)
    c.polygon([(0, 7 * k), (8 * k, 2 * k), (34 * k, 3 * k), (34 * k, 11 * k), (8 * k, 12 * k)], (210, 220, 230))
    c.rect(33 * k, 1, 38 * k, 13 * k, (90, 80, 60), radius=1, width=1.5)
    c.rect(37 * k, 4 * k, 45 * k, 10 * k, (60, 40, 30), radius=2, width=1.5)
    return c.finish()


def shield(k):
    c = Canvas(22 * k, 52 * k)
    c.rect(2, 2, 20 * k, 50 * k, (120, 130, 140), radius=6 * k)
    c.rect(5 * k, 8 * k, 12 * k, 20 * k, (180, 220, 240, 220), radius=2, width=1.5)
    return c.finish()


def cleaver(k):
    c = Canvas(44 * k, 26 * k)
    c.rect(1, 2, 28 * k, 22 * k, (200, 205, 210), radius=3)
    c.circle(8 * k, 8 * k, 2.5 * k, (60, 60, 60), width=1)
    c.rect(27 * k, 10 * k, 43 * k, 16 * k, (90, 60, 40), radius=2, width=1.5)
    return c.finish()
