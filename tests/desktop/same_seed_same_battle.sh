#!/bin/sh
# Two bot battles with the same --seed must play out the same, frame for frame.
# Usage: same_seed_same_battle.sh RAVELHOLD
set -eu
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  mkdir "$work/save$run"
  "$exe" --headless --bot --seed 5 --writable "$work/save$run" 2>/dev/null | tail -n 1 > "$work/result$run"
done
if ! grep -q '"bot":"battle"' "$work/result1"; then
  echo "no bot result line:"; cat "$work/result1"; exit 1
fi
if ! cmp -s "$work/result1" "$work/result2"; then
  echo "the same seed gave different battles:"; cat "$work/result1" "$work/result2"; exit 1
fi
cat "$work/result1"
