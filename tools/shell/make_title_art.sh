#!/usr/bin/env bash
# Builds and runs the title-art generator against an existing build's engine
# libraries, writing into Resources/.
# Usage: tools/shell/make_title_art.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/engine/libengine_render.a" ] || { echo "build $build first (scripts/build $build)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O2 -I"$root" $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf) \
  "$root/tools/shell/make_title_art.cpp" -o "$work/make_title_art" \
  -Wl,--start-group "$build"/engine/libengine_*.a -Wl,--end-group \
  $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer) -lpugixml -lz
mkdir -p "$root/Resources/welcome"
"$work/make_title_art" "$root/Resources"
echo "title art written to $root/Resources"
