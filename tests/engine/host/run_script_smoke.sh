#!/bin/sh
# Runs the executable on a script from standard input: one JSON line for a
# tree dump, status 2 and "script:LINE: message" for a bad line.
set -u
bin="$1"
out="$(printf 'frames 60\ndump tree\n' | "$bin" --headless --seed 1 --script - 2>/dev/null)"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "expected one line, got: $out"; exit 1; }
case "$out" in
  '{"kind":"scene",'*'}') ;;
  *) echo "not a scene tree: $out"; exit 1 ;;
esac
err="$(printf 'frames 1\nwarp 3\n' | "$bin" --headless --script - 2>&1 >/dev/null)"
status=$?
[ "$status" -eq 2 ] || { echo "bad script: exit status $status"; exit 1; }
printf '%s\n' "$err" | grep -q "^script:2: unknown command 'warp'$" || { echo "bad script message: $err"; exit 1; }
echo ok
