"""The stage pictures: the tileset "stage_tiles.png" (written here as PNG),
one background per stage, painted here as a raw picture and encoded to JPEG
with PIL, and the game's icon "icon.png" (the window and desktop icon)."""
import io
import math
import os
import random
import struct
import zlib

import maps

HERE = os.path.dirname(os.path.abspath(__file__))
TILE = maps.TILE

# Per map: sky top, sky bottom, far silhouettes, near silhouettes, lit windows,
# terrain main, terrain edge, terrain dark. Warm dusk for the town, smog for
# the factory, dark blue underground, cold lab cyan, burning red at the end.
THEMES = {
    1: ((58, 44, 92), (236, 148, 84), (92, 62, 88), (54, 38, 60), (255, 214, 120),
        (132, 98, 64), (186, 150, 96), (76, 56, 40)),
    2: ((70, 78, 70), (168, 170, 140), (88, 94, 86), (52, 58, 54), (230, 220, 150),
        (110, 112, 118), (164, 166, 170), (60, 62, 68)),
    3: ((16, 20, 38), (52, 64, 96), (34, 40, 66), (22, 26, 44), (150, 190, 255),
        (96, 96, 110), (150, 150, 164), (48, 48, 58)),
    4: ((20, 54, 66), (120, 196, 204), (40, 86, 98), (24, 56, 66), (200, 255, 250),
        (150, 170, 176), (210, 226, 230), (80, 94, 100)),
    5: ((60, 10, 14), (220, 90, 40), (90, 30, 26), (50, 16, 16), (255, 180, 80),
        (104, 84, 74), (160, 130, 110), (56, 42, 36)),
}


# --- PNG ------------------------------------------------------------------------

def write_png(path, width, height, rgba_rows):
    for y, row in enumerate(rgba_rows):
        if len(row) != width * 4:
            raise ValueError("%s: row %d holds %d bytes, not %d" % (path, y, len(row), width * 4))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def _tile_pixels(row, col):
    """RGBA of one 32 x 32 tile as a list of 32 rows."""
    px = [[(0, 0, 0, 0)] * TILE for _ in range(TILE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(TILE, y1)):
            for x in range(max(0, x0), min(TILE, x1)):
                px[y][x] = colour

    if row == 0:
        if col == 0:      # collision marker: platform
            fill(0, 0, 32, 32, (40, 120, 255, 120))
            fill(0, 0, 32, 4, (40, 120, 255, 255))
        elif col == 1:    # collision marker: ground
            fill(0, 0, 32, 32, (200, 90, 30, 140))
            fill(0, 0, 32, 4, (200, 90, 30, 255))
        elif col == 2:    # crate
            fill(4, 8, 28, 32, (150, 104, 52, 255))
            fill(4, 8, 28, 10, (90, 60, 28, 255))
            fill(15, 8, 17, 32, (90, 60, 28, 255))
        elif col == 3:    # barrel
            fill(8, 6, 24, 32, (110, 40, 36, 255))
            fill(8, 12, 24, 14, (60, 60, 60, 255))
            fill(8, 24, 24, 26, (60, 60, 60, 255))
        elif col == 4:    # lamp
            fill(15, 4, 17, 32, (50, 50, 56, 255))
            fill(11, 2, 21, 6, (255, 226, 140, 255))
        elif col == 5:    # grass
            for x in range(2, 30, 4):
                fill(x, 22 - (x % 7), x + 2, 32, (70, 140, 60, 255))
        elif col == 6:    # sign
            fill(14, 14, 18, 32, (90, 70, 40, 255))
            fill(4, 6, 28, 16, (200, 60, 40, 255))
        return px
    theme = THEMES[row]
    main, edge, dark = theme[5], theme[6], theme[7]
    kind = col
    if kind in (maps.THEME_LEFT, maps.THEME_MID, maps.THEME_RIGHT):
        fill(0, 0, 32, 32, main)
        fill(0, 0, 32, 5, edge)
        fill(0, 28, 32, 32, dark)
        if kind == maps.THEME_LEFT:
            fill(0, 0, 3, 32, dark)
        if kind == maps.THEME_RIGHT:
            fill(29, 0, 32, 32, dark)
        for x in range(4, 32, 8):
            fill(x, 12, x + 3, 15, dark)
    elif kind == maps.THEME_UNDER:
        fill(0, 0, 32, 10, dark)
        for x in range(2, 32, 10):
            fill(x, 10, x + 4, 16, dark)
    elif kind == maps.THEME_GROUND:
        fill(0, 0, 32, 32, dark)
        fill(0, 0, 32, 6, edge)
        fill(0, 6, 32, 10, main)
        for x in range(3, 32, 9):
            fill(x, 16, x + 4, 20, main)
    elif kind == maps.THEME_PILLAR:
        fill(12, 0, 20, 32, dark)
    return px


def write_tileset(path):
    rows = []
    for trow in range(maps.TILESET_ROWS):
        tiles = [_tile_pixels(trow, tcol) for tcol in range(maps.TILESET_COLUMNS)]
        for y in range(TILE):
            line = bytearray()
            for tile in tiles:
                for colour in tile[y]:
                    # Palette entries are RGB; every pixel of the sheet is RGBA.
                    line += bytes(colour) if len(colour) == 4 else bytes(colour) + b"\xff"
            rows.append(line)
    write_png(path, maps.TILESET_COLUMNS * TILE, maps.TILESET_ROWS * TILE, rows)


# --- Backgrounds ------------------------------------------------------------------

def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def _skyline(rng, width, height, low, high, min_w, max_w):
    blocks, x = [], -rng.randint(0, max_w)
    while x < width:
        w = rng.randint(min_w, max_w)
        top = height - rng.randint(low, high)
        if x + w > 0:
            blocks.append((max(0, x), min(width, x + w), top))
        x += w + rng.randint(0, min_w // 2)
    return blocks


def paint_background(width, height, theme_number, seed):
    """Rows of RGB bytes: a sky gradient, two silhouette bands and lit windows."""
    sky_top, sky_bottom, far, near, window = THEMES[theme_number][:5]
    rng = random.Random(seed)
    far_blocks = _skyline(rng, width, height, height // 3, height * 3 // 4, 40, 110)
    near_blocks = _skyline(rng, width, height, height // 6, height // 2, 60, 160)
    windows = []
    for x0, x1, top in near_blocks:
        for wy in range(top + 12, height - 20, 28):
            for wx in range(x0 + 8, x1 - 14, 22):
                if rng.random() < 0.35:
                    windows.append((wx, wy))
    rows = []
    for y in range(height):
        line = bytearray(bytes(_mix(sky_top, sky_bottom, y / max(1, height - 1))) * width)
        for x0, x1, top in far_blocks:
            if y >= top:
                line[x0 * 3:x1 * 3] = bytes(far) * (x1 - x0)
        for x0, x1, top in near_blocks:
            if y >= top:
                line[x0 * 3:x1 * 3] = bytes(near) * (x1 - x0)
        for wx, wy in windows:
            if wy <= y < wy + 12:
                line[wx * 3:(wx + 8) * 3] = bytes(window) * 8
        rows.append(bytes(line))
    return rows


def write_backgrounds(resources, stages):
    """stages: [(base name, cols, rows, theme)] -> base + ".jpg" of the map's pixel size."""
    # PIL is a content dependency already; imported here so the PNG-only
    # parts of this module work without it.
    from PIL import Image
    for index, (base, cols, rows, theme) in enumerate(stages):
        width, height = cols * TILE, rows * TILE
        picture = Image.frombytes("RGB", (width, height), b"".join(paint_background(width, height, theme, 7000 + index)))
        # Fixed encoder settings and no metadata, so the bytes repeat.
        out = io.BytesIO()
        picture.save(out, "JPEG", quality=85, optimize=False, progressive=False, subsampling="4:2:0")
        with open(os.path.join(resources, base + ".jpg"), "wb") as f:
            f.write(out.getvalue())


# --- Icon -------------------------------------------------------------------------

ICON_SIZE = 256


def write_icon(path):
    """A crosshair over a dusk disc with the town's skyline: the window icon and
    the desktop icon (hicolor 256 x 256)."""
    size = ICON_SIZE
    centre = (size - 1) / 2.0
    sky_top, sky_bottom, _far, near, window = THEMES[1][:5]
    rows = []
    for y in range(size):
        line = bytearray()
        for x in range(size):
            dx, dy = x - centre, y - centre
            r = math.hypot(dx, dy)
            if r > size * 0.47:
                line += b"\x00\x00\x00\x00"
                continue
            colour = _mix(sky_top, sky_bottom, y / (size - 1))
            # Three blocks of houses along the bottom of the disc.
            for x0, x1, top in ((40, 100, 170), (92, 150, 140), (146, 220, 160)):
                if x0 <= x < x1 and y >= top:
                    colour = near
                    if (x - x0) % 18 < 8 and (y - top) % 22 in range(8, 16) and y < 216:
                        colour = window
            # The sight: a ring, a cross with a gap, a dot.
            ring = abs(r - size * 0.30) < 5
            cross = (abs(dx) < 4 or abs(dy) < 4) and size * 0.10 < r < size * 0.40
            dot = r < 7
            if ring or cross or dot:
                colour = (220, 40, 36)
            if r > size * 0.45:
                colour = (32, 24, 40)
            line += bytes(colour) + b"\xff"
        rows.append(line)
    write_png(path, size, size, rows)
