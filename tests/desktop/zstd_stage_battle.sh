#!/bin/sh
# A stage map re-saved with zstd layers plays the same battle as its CSV
# original: the bot plays stage 101 once on each, with the same seed, and the
# game state half-way and the battle's result must match.
# Usage: zstd_stage_battle.sh RAVELHOLD RESOURCES FIXTURES
set -eu
exe="$1"
resources="$2"
fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'battle 1 100 101 1\nbot on\nframes 600\ndump game\nframes 3000\n' >"$work/play.txt"
for kind in csv zstd; do
  cp -R "$resources" "$work/pack-$kind"
  rm -f "$work/pack-$kind/stage1_1.tmx"
  cp "$fixtures/tmx/zstd/stage1_1_$kind.tmx" "$work/pack-$kind/stage1_1.tmx"
  mkdir "$work/saves-$kind"
  "$exe" --headless --seed 5 --resources "$work/pack-$kind" --writable "$work/saves-$kind" \
    --script "$work/play.txt" >"$work/out-$kind" 2>"$work/err-$kind" \
    || { echo "$kind: the run failed"; cat "$work/err-$kind"; exit 1; }
done
if grep -q "error:" "$work/err-zstd"; then echo "the zstd map logged errors:"; cat "$work/err-zstd"; exit 1; fi
grep -q '"enemies"' "$work/out-csv" || { echo "no battle in the dump:"; cat "$work/out-csv"; exit 1; }
if ! cmp -s "$work/out-csv" "$work/out-zstd"; then
  echo "the zstd map played differently:"; diff "$work/out-csv" "$work/out-zstd" | head -c 2000; exit 1
fi
echo ok
