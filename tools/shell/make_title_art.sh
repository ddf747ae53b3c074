#!/usr/bin/env bash
# Builds and runs the title-art generator against an existing build's engine
# libraries, and puts the title screen's layout (welcomescreen_3.json, kept
# here as written by hand) beside its pictures.
# Usage: tools/shell/make_title_art.sh [--resources DIR] [--build DIR]
#   --resources DIR  the content pack to write into (default: Resources/ of this checkout)
#   --build DIR      a build folder with the engine libraries (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/shell/pack_options.sh"
parse_pack_options "$0" "$@"
mkdir -p "$resources/welcome"
build_engine_tool "$root/tools/shell/make_title_art.cpp" "$work/make_title_art"
"$work/make_title_art" "$resources"
cp "$root/tools/shell/welcomescreen_3.json" "$resources/welcomescreen_3.json"
echo "title art written to $resources"
