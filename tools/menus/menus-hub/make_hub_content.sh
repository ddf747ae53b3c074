#!/usr/bin/env bash
# Rebuilds the hub screens' content: the pictures (through a small C++ tool
# linked against an existing build's engine libraries) and the layouts and
# prologue text (a Python script).
# Usage: tools/menus/menus-hub/make_hub_content.sh [--resources DIR] [--build DIR]
#   --resources DIR  the content pack to write into (default: Resources/ of this checkout)
#   --build DIR      a build folder with the engine libraries (default: build/)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
source "$root/tools/shell/pack_options.sh"
parse_pack_options "$0" "$@"
mkdir -p "$resources/login" "$resources/setting" "$resources/info" "$resources/action"
build_engine_tool "$here/make_hub_art.cpp" "$work/make_hub_art"
"$work/make_hub_art" "$resources"
python3 "$here/make_hub_layouts.py" --resources "$resources"
echo "hub content written to $resources"
