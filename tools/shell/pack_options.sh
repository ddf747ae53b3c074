# Shared by the shell generators: their common options and the build of a
# small C++ tool against an existing build's engine libraries. Sourced, not run.

# parse_pack_options SCRIPT ARGS...: sets $resources, $build and a temporary
# $work (removed on exit); --help prints the usage (the script's leading
# comment) and exits without writing anything.
parse_pack_options() {
  local script="$1"
  shift
  resources="$root/Resources"
  build="$root/build"
  while [ "$#" -gt 0 ]; do
    case "$1" in
      -h|--help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$script"; exit 0 ;;
      --resources) [ "$#" -ge 2 ] || { echo "$script: --resources needs a folder" >&2; exit 2; }; resources="$2"; shift 2 ;;
      --resources=*) resources="${1#*=}"; shift ;;
      --build) [ "$#" -ge 2 ] || { echo "$script: --build needs a folder" >&2; exit 2; }; build="$2"; shift 2 ;;
      --build=*) build="${1#*=}"; shift ;;
      *) echo "$script: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
  done
  [ -f "$build/engine/libengine_render.a" ] || { echo "build $build first (scripts/build $build)" >&2; exit 1; }
  mkdir -p "$resources"
  resources="$(cd "$resources" && pwd)"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

# build_engine_tool SOURCE OUTPUT
build_engine_tool() {
  g++ -std=c++17 -O2 -I"$root" $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf) \
    "$1" -o "$2" \
    -Wl,--start-group "$build"/engine/libengine_*.a -Wl,--end-group \
    $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer libzstd) -lpugixml -lz
}
