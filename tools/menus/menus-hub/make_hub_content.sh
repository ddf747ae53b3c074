#!/usr/bin/env bash
# Rebuilds the hub screens' content: the pictures (through a small C++ tool
# linked against an existing build's engine libraries) and the layouts and
# prologue text (a Python script). Both write into Resources/.
# Usage: tools/menus/menus-hub/make_hub_content.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/engine/libengine_render.a" ] || { echo "build $build first (scripts/build $build)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -I"$root" $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf) \
  "$here/make_hub_art.cpp" -o "$work/make_hub_art" \
  -Wl,--start-group "$build"/engine/libengine_*.a -Wl,--end-group \
  $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer) -lpugixml -lz
mkdir -p "$root/Resources/login" "$root/Resources/setting" "$root/Resources/info" "$root/Resources/action"
"$work/make_hub_art" "$root/Resources"
python3 "$here/make_hub_layouts.py" "$root/Resources"
echo "hub content written to $root/Resources"
