#!/bin/sh
# Installs the build into a fresh prefix and runs the installed game from
# another folder: it must find its content by itself.
# Usage: installed_layout.sh CMAKE BUILD_DIR
set -eu
cmake="$1"
build="$2"
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/ravelhold share/ravelhold/playerList.plist share/applications/com.tarnwick.Ravelhold.desktop \
         share/metainfo/com.tarnwick.Ravelhold.metainfo.xml share/icons/hicolor/256x256/apps/com.tarnwick.Ravelhold.png; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The desktop entry and the metadata, where the validators are installed.
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$work/prefix/share/applications/com.tarnwick.Ravelhold.desktop"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/com.tarnwick.Ravelhold.metainfo.xml" >/dev/null \
    || { appstreamcli validate --no-net "$work/prefix/share/metainfo/com.tarnwick.Ravelhold.metainfo.xml"; exit 1; }
fi
mkdir "$work/elsewhere" "$work/saves"
cd "$work/elsewhere"
# No source path may lead the installed game to its content.
if grep -q -F "$src/Resources" "$work/prefix/bin/ravelhold"; then
  echo "the installed binary names the source tree's Resources"; exit 1
fi
env -u XDG_DATA_DIRS "$work/prefix/bin/ravelhold" --headless --frames 60 --writable "$work/saves" 2>"$work/err" \
  || { echo "the installed game failed:"; cat "$work/err"; exit 1; }
if grep -q "error:" "$work/err"; then echo "the installed game logged errors:"; cat "$work/err"; exit 1; fi
# Moved away from its data, it finds the content through XDG_DATA_DIRS.
mkdir "$work/other-bin"
cp "$work/prefix/bin/ravelhold" "$work/other-bin/"
XDG_DATA_DIRS="$work/nothing:$work/prefix/share" "$work/other-bin/ravelhold" --headless --frames 10 \
  --writable "$work/saves" 2>"$work/err" || { echo "no content found through XDG_DATA_DIRS:"; cat "$work/err"; exit 1; }
echo ok
