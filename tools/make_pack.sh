#!/usr/bin/env bash
# Rebuilds the whole content pack, every generator in order, into one folder.
# Usage: tools/make_pack.sh [--resources DIR] [--build DIR] [--no-sound]
#   --resources DIR  the folder to write the pack into (default: Resources/ of
#                    this checkout); it is created if missing
#   --build DIR      a build folder with the engine libraries, for the two
#                    generators written in C++ (default: build/)
#   --no-sound       leave the sounds out (they need lame)
# Needs scripts/deps-content.txt installed. Running it again writes the same
# bytes, so after a run into Resources/ `git status` shows what changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
args=()
art_args=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --no-sound) art_args+=(--no-sound); shift ;;
    *) args+=("$1"); shift ;;
  esac
done
source "$root/tools/shell/pack_options.sh"
parse_pack_options "$0" "${args[@]+"${args[@]}"}"
python=/usr/bin/python3
step() { echo "make_pack: $*" >&2; }

# Catalogues, saves and stage maps come first: the art reads gunList.plist and
# cuts the stage thumbnails out of the stage backgrounds.
step "catalogues, starting saves, stage maps, backgrounds, icon"
"$python" "$root/tools/content/build_content.py" --resources "$resources"
step "armatures, battle pictures, battle layouts, sounds"
"$python" "$root/tools/art/make_art.py" --resources "$resources" "${art_args[@]+"${art_args[@]}"}"
step "title screen"
"$root/tools/shell/make_title_art.sh" --resources "$resources" --build "$build"
# The menus reuse the title screen's pictures.
step "mode hub, prologue, daily reward, settings, about"
"$root/tools/menus/menus-hub/make_hub_content.sh" --resources "$resources" --build "$build"
step "challenges, achievements, ranking, name entry"
"$python" "$root/tools/menus/menus-more/make_menus_more.py" --resources "$resources"
step "character selection, shop, buy panel"
"$python" "$root/tools/menus/menus-people/make_people_screens.py" --resources "$resources"
step "weapon selection, skill upgrade, stage popup"
"$python" "$root/tools/menus/menus-weapons/make_weapon_screens.py" --resources "$resources"
step "done: $resources"
