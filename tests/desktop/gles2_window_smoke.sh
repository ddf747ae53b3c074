#!/bin/sh
# The desktop window drawing through OpenGL ES 2, on SDL's offscreen video
# driver (EGL, no display): it launches, runs its frames and ends cleanly.
# Skipped (77) when no GLES 2 context can be had here.
# Usage: gles2_window_smoke.sh RAVELHOLD
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
DISPLAY="${DISPLAY:-:offscreen}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$exe" --renderer gles2 --frames 30 --writable "$work/save" > "$work/out" 2> "$work/log"
status=$?
if grep -q "no OpenGL ES 2 context" "$work/log"; then
  echo "SKIPPED: $(grep "no OpenGL ES 2 context" "$work/log")"; exit 77
fi
if [ "$status" -ne 0 ] || grep -q "GlesRenderer" "$work/log"; then
  echo "exit status $status; log:"; cat "$work/log"; exit 1
fi
echo ok
