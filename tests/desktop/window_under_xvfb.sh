#!/bin/sh
# The real window on a virtual X screen: it opens as the user defaults say
# (size, fullscreen), wears the game's icon, and writes its state back.
# Skipped (status 77) where xvfb-run is not installed.
# Usage: window_under_xvfb.sh RAVELHOLD
set -eu
exe="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/UserDefault.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>desktop_window_width</key>
	<string>640</string>
	<key>desktop_window_height</key>
	<string>400</string>
	<key>desktop_window_fullscreen</key>
	<string>1</string>
</dict>
</plist>
PLIST
# Under LeakSanitizer: the X and D-Bus client libraries keep allocations
# until exit, out of the game's reach, so leaks are not counted in this run.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$exe" --frames 30 --writable "$work" 2>"$work/err" \
  || { echo "the window run failed:"; cat "$work/err"; exit 1; }
if grep -q "no window icon" "$work/err"; then cat "$work/err"; exit 1; fi
# Fullscreen on a 1024 x 768 screen: the windowed size to come back to stays.
for expected in desktop_window_width:640 desktop_window_height:400 desktop_window_fullscreen:1; do
  key="${expected%%:*}"
  value="${expected#*:}"
  grep -A1 "<key>$key</key>" "$work/UserDefault.plist" | grep -q "<string>$value</string>" \
    || { echo "$key is not $value:"; cat "$work/UserDefault.plist"; exit 1; }
done
echo ok
