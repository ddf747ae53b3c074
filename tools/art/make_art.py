#!/usr/bin/python3
"""Writes the battle art, armatures, sprite sheets, battle layouts and sounds
into the content pack. Run from anywhere:

  /usr/bin/python3 tools/art/make_art.py [--resources DIR] [--no-sound]"""
import argparse
import os
import plistlib
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import actors  # noqa: E402
import battle_pictures  # noqa: E402
import catalogue_pictures  # noqa: E402
import draw  # noqa: E402
import effects_rigs  # noqa: E402
import layouts  # noqa: E402
import sheets  # noqa: E402
import sounds  # noqa: E402


def gun_icons_from_catalogue(resources):
    path = os.path.join(resources, "gunList.plist")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        guns = plistlib.load(f)
    return {int(k): v.get("inGameIcon", "") for k, v in guns.items()}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(HERE, "..", "..", "Resources"),
                        help="the content pack to write into (default: Resources/ of this checkout)")
    parser.add_argument("--no-sound", action="store_true", help="leave the sounds out (they need lame)")
    args = parser.parse_args(argv)
    with_sound = not args.no_sound
    resources = os.path.abspath(args.resources)
    os.makedirs(resources, exist_ok=True)

    for rig in actors.all_actor_rigs() + effects_rigs.all_effect_rigs():
        rig.write(resources)
    sheets.write_sheet(resources, "gunpicture.png", "gunpicture.plist", catalogue_pictures.gun_sheet_frames())
    with open(os.path.join(resources, "position.plist"), "w", encoding="utf-8") as f:
        f.write(catalogue_pictures.position_plist(gun_icons_from_catalogue(resources)))

    pictures = {}
    pictures.update(battle_pictures.all_battle_pictures())
    pictures.update(catalogue_pictures.figures())
    pictures.update(catalogue_pictures.weapon_icons())
    pictures.update(catalogue_pictures.skill_icons())
    pictures.update(catalogue_pictures.stage_icons(resources))
    pictures.update(layouts.pictures())
    for name, image in sorted(pictures.items()):
        draw.save_png(image, os.path.join(resources, name))
    layouts.write(resources)
    if with_sound:
        sounds.write(resources)
    print("art written to %s" % resources)


if __name__ == "__main__":
    main(sys.argv[1:])
