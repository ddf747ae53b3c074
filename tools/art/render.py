"""Draws a rig in a pose (the setup pose, or one key frame of a movement) to
a flat picture: the catalogue's full-figure and head pictures are made this
way, so they always match the animation."""
import math

from PIL import Image


def _pose_of(rig, movement_index, frame):
    if movement_index is None:
        return {}
    movement = rig.movements[movement_index]
    pose = {}
    for bone, keys in movement["bones"].items():
        chosen = keys[0]
        for key in keys:
            if key["frame"] <= frame:
                chosen = key
        pose[bone] = chosen
    return pose


def render(rig, movement_index=None, frame=0, margin=4, crop=None, skip=()):
    """Returns the picture and the armature-space point of its top-left corner."""
    pose = _pose_of(rig, movement_index, frame)
    world = {}
    placed = []
    for bone in rig.bones:
        key = pose.get(bone["name"], {})
        x = bone["x"] + key.get("x", 0)
        y = bone["y"] + key.get("y", 0)
        rot = bone.get("rotation", 0) + key.get("rotation", 0)
        parent = bone.get("parent")
        if parent:
            px, py, prot = world[parent]
            a = math.radians(prot)
            wx = px + x * math.cos(a) - y * math.sin(a)
            wy = py + x * math.sin(a) + y * math.cos(a)
            wrot = prot + rot
        else:
            wx, wy, wrot = x, y, rot
        world[bone["name"]] = (wx, wy, wrot)
        index = key.get("display", bone.get("display", 0 if bone["displays"] else -1))
        if bone["name"] in skip or bone["name"] == "hitbox" or index < 0 or index >= len(bone["displays"]):
            continue
        d = bone["displays"][index]
        if isinstance(d, str):
            d = {"frame": d}
        if not d.get("frame"):
            continue
        a = math.radians(wrot)
        dx, dy = d.get("x", 0), d.get("y", 0)
        cx = wx + dx * math.cos(a) - dy * math.sin(a)
        cy = wy + dx * math.sin(a) + dy * math.cos(a)
        picture = rig.pictures[d["frame"]]
        total = wrot + d.get("rotation", 0)
        if abs(total) > 0.01:
            picture = picture.rotate(total, resample=Image.BICUBIC, expand=True)
        alpha = key.get("color", [255, 255, 255, 255])
        placed.append((bone.get("z", 0), len(placed), picture, cx, cy, alpha))
    if not placed:
        return Image.new("RGBA", (1, 1)), (0, 0)
    left = min(cx - p.width / 2 for _, _, p, cx, _, _ in placed) - margin
    right = max(cx + p.width / 2 for _, _, p, cx, _, _ in placed) + margin
    top = max(cy + p.height / 2 for _, _, p, _, cy, _ in placed) + margin
    bottom = min(cy - p.height / 2 for _, _, p, _, cy, _ in placed) - margin
    if crop:
        left, bottom, right, top = crop
    out = Image.new("RGBA", (int(math.ceil(right - left)), int(math.ceil(top - bottom))), (0, 0, 0, 0))
    for _, _, picture, cx, cy, _ in sorted(placed, key=lambda p: (p[0], p[1])):
        x, y = cx - picture.width / 2 - left, top - cy - picture.height / 2
        if _fits(out, picture, x, y):
            out.alpha_composite(picture, (int(round(x)), int(round(y))))
        else:
            _paste_clipped(out, picture, x, y)
    return out, (left, top)


def _fits(out, picture, x, y):
    x, y = int(round(x)), int(round(y))
    return x >= 0 and y >= 0 and x + picture.width <= out.width and y + picture.height <= out.height


def _paste_clipped(out, picture, x, y):
    layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
    layer.paste(picture, (int(round(x)), int(round(y))), picture)
    out.alpha_composite(layer)
