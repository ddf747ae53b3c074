#!/bin/sh
# Every content generator answers --help with its usage and writes nothing:
# not into the pack, not into the folder it runs from.
# Usage: generators_help.sh SOURCE_DIR
set -u
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
touch "$work/stamp"
sleep 1
cd "$work"
mkdir here
cd here
status=0
for tool in tools/make_pack.sh tools/shell/make_title_art.sh tools/menus/menus-hub/make_hub_content.sh \
            tools/content/build_content.py tools/art/make_art.py tools/menus/menus-hub/make_hub_layouts.py \
            tools/menus/menus-more/make_menus_more.py tools/menus/menus-people/make_people_screens.py \
            tools/menus/menus-weapons/make_weapon_screens.py; do
  case "$tool" in
    *.py) run="/usr/bin/python3 $src/$tool" ;;
    *) run="$src/$tool" ;;
  esac
  if ! $run --help >"$work/out" 2>"$work/err"; then
    if grep -q "ModuleNotFoundError" "$work/err"; then
      echo "skipped $tool: $(tail -n 1 "$work/err") (scripts/deps-content.txt)"
      continue
    fi
    echo "$tool --help failed:"; cat "$work/err"; status=1
  fi
  grep -qi "usage" "$work/out" || { echo "$tool --help shows no usage"; status=1; }
done
if [ -n "$(ls -A "$work/here")" ]; then echo "--help created: $(ls -A "$work/here")"; status=1; fi
changed="$(find "$src/Resources" -newer "$work/stamp" | head -n 5)"
if [ -n "$changed" ]; then echo "--help wrote into the pack: $changed"; status=1; fi
[ "$status" -eq 0 ] && echo ok
exit "$status"
