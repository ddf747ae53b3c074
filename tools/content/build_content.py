#!/usr/bin/env python3
"""Regenerates the content pack in Resources/: catalogues, the starting save
files, the ranking names, the 20 stage maps with their tileset and
backgrounds. Running it again writes the same bytes.

  python3 tools/content/build_content.py [--resources DIR] [--redraft [NAME ...]]

The stage maps (stageX_Y.tmx) are the source of the stages and are kept as
they are, edits made in the Tiled editor included. --redraft NAME ... writes
the named maps again from their text layouts in tools/content/layouts/
(--redraft alone: all 20); a missing map is always written from its layout."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)

import catalogues  # noqa: E402
import maps  # noqa: E402
import pictures  # noqa: E402


def _redraft_names(given):
    if given is None:
        return ()
    return given or ("all",)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(HERE, "..", "..", "Resources"))
    parser.add_argument("--redraft", nargs="*", metavar="NAME",
                        help="rewrite these stage maps (e.g. stage1_1) from their layouts; none named: all")
    args = parser.parse_args()
    resources = os.path.abspath(args.resources)
    os.makedirs(resources, exist_ok=True)

    written = catalogues.write_all(resources)
    try:
        stages = maps.build_maps(resources, os.path.join(HERE, "layouts"), redraft=_redraft_names(args.redraft))
    except ValueError as error:
        sys.exit("build_content: %s" % error)
    pictures.write_tileset(os.path.join(resources, "stage_tiles.png"))
    pictures.write_backgrounds(resources, stages)
    pictures.write_icon(os.path.join(resources, "icon.png"))
    print("content: %d catalogue files, %d maps with backgrounds, 1 tileset, the icon in %s"
          % (len(written), len(stages), resources))


if __name__ == "__main__":
    main()
