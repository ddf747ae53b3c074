"""Builds armature descriptions (.ExportJson) and their sprite sheets from a
rig (bones with pictures) and movements written as poses.

A pose is {bone: {"x", "y", "rotation", "scaleX", "scaleY", "display", "color"}}
with values relative to the bone's rest transform, exactly as the key frames
of the file store them. Rigs are authored facing left; mirror() turns a rig
and its movements around for art that must face right."""
import json
import os

from PIL import ImageOps

import sheets

FRAME_RATE = 60


class Rig:
    def __init__(self, name):
        self.name = name
        self.bones = []        # dicts in file order, parents first
        self.pictures = {}     # frame name -> PIL image
        self.movements = []

    def frame(self, part, image):
        """Registers a picture under a name unique to this armature: every
        sheet's frames share one cache, so bare part names would collide."""
        name = "%s_%s.png" % (self.name.split("/")[-1], part)
        self.pictures[name] = image
        return name

    def bone(self, name, parent=None, x=0.0, y=0.0, z=0, displays=None, display=None, rotation=0.0):
        entry = {"name": name, "x": round(x, 2), "y": round(y, 2), "z": z}
        if parent:
            entry["parent"] = parent
        if rotation:
            entry["rotation"] = round(rotation, 2)
        entry["displays"] = displays if displays is not None else [""]
        if display is not None:
            entry["display"] = display
        self.bones.append(entry)
        return entry

    def movement(self, name, duration, keys, loop=False, events=(), blend_in=0, easing=None):
        """keys: list of (frame, pose, tween) or (frame, pose). Each bone named in
        any pose gets a key frame at every listed frame (missing values = rest)."""
        bone_names = [b["name"] for b in self.bones]
        used = []
        for key in keys:
            for bone in key[1]:
                if bone not in bone_names:
                    raise ValueError("%s/%s: unknown bone %s" % (self.name, name, bone))
                if bone not in used:
                    used.append(bone)
        tracks = {}
        for bone in sorted(used, key=bone_names.index):
            frames = []
            for key in keys:
                frame, pose = key[0], key[1]
                tween = key[2] if len(key) > 2 else "sineInOut"
                values = dict(pose.get(bone, {}))
                entry = {"frame": frame}
                for k in ("x", "y", "rotation"):
                    if values.get(k):
                        entry[k] = round(values[k], 2)
                for k in ("scaleX", "scaleY"):
                    if k in values and values[k] != 1:
                        entry[k] = round(values[k], 3)
                if "display" in values:
                    entry["display"] = values["display"]
                if "color" in values:
                    entry["color"] = list(values["color"])
                if tween != "linear":
                    entry["tween"] = tween
                frames.append(entry)
            tracks[bone] = frames
        movement = {"name": name, "duration": duration, "loop": loop}
        if blend_in:
            movement["blendIn"] = blend_in
        if easing:
            movement["easing"] = easing
        movement["bones"] = tracks
        if events:
            movement["events"] = [{"frame": f, "name": n} for f, n in events]
        self.movements.append(movement)
        return movement

    def mirror(self):
        """Faces the art the other way: positions and offsets change side,
        rotations change sense and every picture is flipped."""
        for b in self.bones:
            b["x"] = -b["x"]
            if "rotation" in b:
                b["rotation"] = -b["rotation"]
            b["displays"] = [_mirror_display(d) for d in b["displays"]]
        for m in self.movements:
            for frames in m["bones"].values():
                for f in frames:
                    if "x" in f:
                        f["x"] = -f["x"]
                    if "rotation" in f:
                        f["rotation"] = -f["rotation"]
        self.pictures = {n: ImageOps.mirror(img) for n, img in self.pictures.items()}

    def description(self):
        return {"version": 1, "frameRate": FRAME_RATE, "tool": "tools/art",
                "armatures": [{"name": self.name.split("/")[-1], "bones": self.bones,
                               "movements": self.movements}]}

    def write(self, resources):
        """N0.png, N0.plist and N.ExportJson (N may hold a folder: "action/manniu")."""
        base = self.name
        sheets.write_sheet(resources, base + "0.png", base + "0.plist", sorted(self.pictures.items()))
        path = os.path.join(resources, base + ".ExportJson")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.description(), f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")


def _mirror_display(d):
    if isinstance(d, str):
        return d
    d = dict(d)
    if "x" in d:
        d["x"] = -d["x"]
    if "rotation" in d:
        d["rotation"] = -d["rotation"]
    return d


def display(frame, x=0.0, y=0.0, rotation=0.0):
    d = {"frame": frame}
    if x:
        d["x"] = round(x, 2)
    if y:
        d["y"] = round(y, 2)
    if rotation:
        d["rotation"] = round(rotation, 2)
    return d
