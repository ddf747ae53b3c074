#!/usr/bin/env python3
"""Regenerates the content pack in Resources/: catalogues, the starting save
files, the ranking names, the 20 stage maps with their tileset and
backgrounds. Running it again writes the same bytes.

  python3 tools/content/build_content.py [--resources DIR] [--redraft]

--redraft replaces the text layouts in tools/content/layouts/ by fresh
drafts; without it the layouts there are the source of the maps."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)

import catalogues  # noqa: E402
import maps  # noqa: E402
import pictures  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(HERE, "..", "..", "Resources"))
    parser.add_argument("--redraft", action="store_true")
    args = parser.parse_args()
    resources = os.path.abspath(args.resources)
    os.makedirs(resources, exist_ok=True)

    written = catalogues.write_all(resources)
    stages = maps.build_maps(resources, os.path.join(HERE, "layouts"), redraft=args.redraft)
    pictures.write_tileset(os.path.join(resources, "stage_tiles.png"))
    pictures.write_backgrounds(resources, stages)
    pictures.write_icon(os.path.join(resources, "icon.png"))
    print("content: %d catalogue files, %d maps with backgrounds, 1 tileset, the icon in %s"
          % (len(written), len(stages), resources))


if __name__ == "__main__":
    main()
