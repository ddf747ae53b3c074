"""Stage maps: text layouts (tools/content/layouts/stageX_Y.txt) turned into
TMX files as the Tiled editor saves them.

Layout legend, one character per 32 x 32 tile, row 0 at the top:
  .  empty            =  platform (collision "1", can be dropped through)
  #  ground ("2")     P  player spawn "protegonist"
  1  "enemy_1"        2  "enemy_2"
  A-F "target_1" ... "target_6"
  c b l g s          decorations (crate, barrel, lamp, grass, sign)
A spawn letter sits in the cell right above the platform it stands on; its
object point is that cell's bottom edge, the platform's top.

The TMX files in Resources/ are the source of the stages: edit them in the
Tiled editor (tools/tiled/ravelhold.tiled-project). A layout is turned into
its map only when that map is missing or named with --redraft; a layout that
is missing is first drafted from the stage table with a fixed seed."""
import os
import random

TILE = 32
OBJECT_NAMES = {"P": "protegonist", "1": "enemy_1", "2": "enemy_2"}
OBJECT_NAMES.update({chr(ord("A") + i): "target_%d" % (i + 1) for i in range(6)})
DECOR = "cblgs"
SOLID = "=#"

# Jump physics of the player, in points: a jump rises 120, the second jump
# another 55, running covers 3 per frame. Horizontal reach is kept well below
# what the physics allow so every layout stays comfortable.
JUMP_UP = 120
MAX_GAP_LEVEL = 4
MAX_GAP_UP = 3
MAX_GAP_DOWN = 5

# Tileset "stage_tiles.png": 8 columns; row 0 holds the two collision markers
# and the decorations, rows 1-5 one terrain theme each.
TILESET_COLUMNS = 8
TILESET_ROWS = 6
COLLISION_PLATFORM_GID = 1
COLLISION_GROUND_GID = 2
DECOR_GID = {"c": 3, "b": 4, "l": 5, "g": 6, "s": 7}
THEME_LEFT, THEME_MID, THEME_RIGHT, THEME_UNDER, THEME_GROUND, THEME_PILLAR = range(6)


def theme_gid(theme, kind):
    return 1 + theme * TILESET_COLUMNS + kind


def stage_shape(map_number, stage_number):
    """Size and hazards of a stage: longer, taller and holier towards map 5."""
    rows = (15, 15, 18, 18, 21)[map_number - 1]
    cols = 40 + 4 * (map_number - 1) + 2 * (stage_number - 1)
    holes = map_number + (1 if stage_number >= 3 else 0)
    hole_width = (2, 3) if map_number <= 2 else (3, 4)
    return rows, cols, holes, hole_width


# --- Drafting -----------------------------------------------------------------

def _segments_of_row(line):
    out, start = [], None
    for c, ch in enumerate(line + "."):
        if ch in SOLID and start is None:
            start = c
        elif ch not in SOLID and start is not None:
            out.append((start, c - 1))
            start = None
    return out


def segments(grid):
    return [(r, a, b) for r, line in enumerate(grid) for a, b in _segments_of_row(line)]


def _gap(a, b):
    return max(b[1] - a[2] - 1, a[1] - b[2] - 1, 0)


def _reaches(a, b):
    rise = (a[0] - b[0]) * TILE
    gap = _gap(a, b)
    if rise > 0:
        return rise <= JUMP_UP and gap <= MAX_GAP_UP
    if rise == 0:
        return gap <= MAX_GAP_LEVEL
    return gap <= MAX_GAP_DOWN


def unreachable_segments(grid, start_row, start_col):
    """Platform runs the player cannot get to from its spawn."""
    runs = segments(grid)
    start = next((s for s in runs if s[0] == start_row + 1 and s[1] <= start_col <= s[2]), None)
    if start is None:
        return runs
    seen, todo = {start}, [start]
    while todo:
        here = todo.pop()
        for other in runs:
            if other not in seen and _reaches(here, other):
                seen.add(other)
                todo.append(other)
    return [s for s in runs if s not in seen]


def _place_on(grid, rng, row_choices, col_range, letter):
    """Puts a spawn letter above a run at least four tiles long."""
    candidates = []
    for r in row_choices:
        for a, b in _segments_of_row(grid[r]):
            lo, hi = max(a + 1, col_range[0]), min(b - 2, col_range[1])
            for c in range(lo, hi + 1):
                if b - a >= 3 and grid[r - 1][c] == ".":
                    candidates.append((r, c))
    if not candidates:
        return False
    r, c = rng.choice(candidates)
    row = list(grid[r - 1])
    row[c] = letter
    grid[r - 1] = "".join(row)
    return True


def draft_layout(map_number, stage_number, with_targets):
    rows, cols, holes, hole_width = stage_shape(map_number, stage_number)
    rng = random.Random(1000 * map_number + stage_number)
    bottom = rows - 1
    platform_rows = list(range(bottom - 3, 3, -3))
    for _attempt in range(200):
        grid = [["."] * cols for _ in range(rows)]
        grid[bottom] = ["#"] * cols
        # Holes in the ground, clear of the spawn corner and the right end.
        placed, tries = [], 0
        while len(placed) < holes and tries < 500:
            tries += 1
            width = rng.randint(*hole_width)
            start = rng.randint(10, cols - 8 - width)
            if all(abs(start - p) >= 7 for p in placed):
                placed.append(start)
                for c in range(start, start + width):
                    grid[bottom][c] = "."
        for r in platform_rows:
            c = rng.randint(0, 4)
            while c < cols:
                length = rng.randint(5, 11)
                for x in range(c, min(cols, c + length)):
                    grid[r][x] = "="
                c += length + rng.randint(2, 4)
        grid = ["".join(line) for line in grid]
        _put(grid, bottom - 1, 3, "P")
        ok = _place_on(grid, rng, platform_rows[:2], (cols // 3, 2 * cols // 3), "1")
        ok = ok and _place_on(grid, rng, [bottom] + platform_rows[:1], (2 * cols // 3, cols - 5), "2")
        if with_targets:
            for i in range(6):
                row_pick = [platform_rows[i % len(platform_rows)]]
                third = (cols * i // 6 + 2, cols * (i + 1) // 6 + 2)
                ok = ok and _place_on(grid, rng, row_pick, third, chr(ord("A") + i))
        if ok and not unreachable_segments(grid, bottom - 1, 3):
            return _decorate(grid, rng)
    raise RuntimeError("no playable layout for stage%d_%d" % (map_number, stage_number))


def _put(grid, r, c, ch):
    row = list(grid[r])
    row[c] = ch
    grid[r] = "".join(row)


def _decorate(grid, rng):
    for r in range(1, len(grid)):
        for c, ch in enumerate(grid[r]):
            if ch in SOLID and grid[r - 1][c] == "." and rng.random() < 0.07:
                _put(grid, r - 1, c, rng.choice(DECOR))
    return grid


def read_layout(path):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if not line.startswith(";")]
    width = len(lines[0])
    if any(len(line) != width for line in lines):
        raise ValueError("%s: rows of different lengths" % path)
    return lines


def write_layout(path, grid, title):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("; %s: %d x %d tiles. Legend in tools/content/maps.py.\n" % (title, len(grid[0]), len(grid)))
        for line in grid:
            f.write(line + "\n")


# --- TMX output -----------------------------------------------------------------

def _csv(gids, cols):
    rows = [",".join(str(g) for g in gids[i:i + cols]) for i in range(0, len(gids), cols)]
    return ",\n".join(rows) + "\n"


def _layers(grid, theme):
    rows, cols = len(grid), len(grid[0])
    scenery, terrain, collision = [0] * (rows * cols), [0] * (rows * cols), [0] * (rows * cols)
    for r, line in enumerate(grid):
        for c, ch in enumerate(line):
            i = r * cols + c
            if ch == "=":
                collision[i] = COLLISION_PLATFORM_GID
                left = c == 0 or line[c - 1] not in SOLID
                right = c == cols - 1 or line[c + 1] not in SOLID
                kind = THEME_LEFT if left and not right else THEME_RIGHT if right and not left else THEME_MID
                terrain[i] = theme_gid(theme, kind)
                if r + 1 < rows and grid[r + 1][c] not in SOLID:
                    scenery[i + cols] = theme_gid(theme, THEME_UNDER)
            elif ch == "#":
                collision[i] = COLLISION_GROUND_GID
                terrain[i] = theme_gid(theme, THEME_GROUND)
            elif ch in DECOR:
                scenery[i] = DECOR_GID[ch]
    return scenery, terrain, collision


def tmx_text(grid, theme):
    rows, cols = len(grid), len(grid[0])
    scenery, terrain, collision = _layers(grid, theme)
    objects = []
    for r, line in enumerate(grid):
        for c, ch in enumerate(line):
            if ch in OBJECT_NAMES:
                objects.append((OBJECT_NAMES[ch], c * TILE, (r + 1) * TILE))
    order = list(OBJECT_NAMES.values())
    objects.sort(key=lambda o: order.index(o[0]))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="5" nextobjectid="%d">'
           % (cols, rows, TILE, TILE, len(objects) + 1),
           ' <tileset firstgid="1" name="stage_tiles" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
           % (TILE, TILE, TILESET_COLUMNS * TILESET_ROWS, TILESET_COLUMNS),
           '  <image source="stage_tiles.png" width="%d" height="%d"/>'
           % (TILESET_COLUMNS * TILE, TILESET_ROWS * TILE)]
    for gid, value in ((COLLISION_PLATFORM_GID, "1"), (COLLISION_GROUND_GID, "2")):
        out += ['  <tile id="%d">' % (gid - 1), '   <properties>',
                '    <property name="collisionElement" value="%s"/>' % value, '   </properties>', '  </tile>']
    out.append(' </tileset>')
    for layer_id, name, gids, hidden in ((1, "scenery", scenery, False), (2, "terrain", terrain, False),
                                         (3, "collisionElement", collision, True)):
        out.append(' <layer id="%d" name="%s" width="%d" height="%d"%s>'
                   % (layer_id, name, cols, rows, ' visible="0"' if hidden else ""))
        out.append('  <data encoding="csv">')
        out.append(_csv(gids, cols) + '</data>')
        out.append(' </layer>')
    out.append(' <objectgroup id="4" name="object">')
    for object_id, (name, x, y) in enumerate(objects, start=1):
        out += ['  <object id="%d" name="%s" x="%d" y="%d">' % (object_id, name, x, y), '   <point/>',
                '  </object>']
    out += [' </objectgroup>', '</map>', '']
    return "\n".join(out)


def _tmx_size(path):
    """(columns, rows) from a TMX file's map element."""
    import xml.etree.ElementTree as ET
    root = ET.parse(path).getroot()
    try:
        return int(root.get("width")), int(root.get("height"))
    except (TypeError, ValueError):
        raise ValueError("%s: the map element has no whole width and height" % path)


def stage_names():
    return ["stage%d_%d" % (m, s) for m in range(1, 6) for s in range(1, 5)]


def _map_from_layout(resources, layouts_dir, base, m, s):
    layout_path = os.path.join(layouts_dir, base + ".txt")
    if not os.path.exists(layout_path):
        write_layout(layout_path, draft_layout(m, s, with_targets=(m, s) == (1, 1)), base)
    grid = read_layout(layout_path)
    spawn = [(r, line.index("P")) for r, line in enumerate(grid) if "P" in line]
    if len(spawn) != 1 or sum(line.count("P") for line in grid) != 1:
        raise ValueError("%s: needs exactly one P" % layout_path)
    lost = unreachable_segments(grid, *spawn[0])
    if lost:
        raise ValueError("%s: platforms out of the player's reach: %s" % (layout_path, lost))
    with open(os.path.join(resources, base + ".tmx"), "w", encoding="utf-8", newline="\n") as f:
        f.write(tmx_text(grid, m))
    return len(grid[0]), len(grid)


def build_maps(resources, layouts_dir, redraft=()):
    """The stage maps stage1_1.tmx ... stage5_4.tmx; returns
    [(base name, cols, rows, theme)] for their backgrounds.

    A map already in `resources` is the source of its stage and is left as it
    is (it may have been edited in the Tiled editor). Only a missing map, or
    one named in `redraft` (every map when `redraft` holds "all"), is written
    from its text layout, which is itself drafted when there is none."""
    made = []
    os.makedirs(layouts_dir, exist_ok=True)
    wanted = set(stage_names()) if "all" in redraft else set(redraft)
    unknown = wanted - set(stage_names())
    if unknown:
        raise ValueError("no such stage map: %s" % ", ".join(sorted(unknown)))
    for base in stage_names():
        m, s = int(base[5]), int(base[7])
        tmx_path = os.path.join(resources, base + ".tmx")
        if base in wanted or not os.path.exists(tmx_path):
            cols, rows = _map_from_layout(resources, layouts_dir, base, m, s)
        else:
            cols, rows = _tmx_size(tmx_path)
        made.append((base, cols, rows, m))
    return made
