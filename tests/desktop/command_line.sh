#!/bin/sh
# The executable's command line: --version, --help, --opt=value, exit
# statuses and the clear line for each refusal.
# Usage: command_line.sh RAVELHOLD VERSION
set -u
exe="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# expect STATUS PATTERN ARGS...: exit status STATUS, PATTERN (grep -E) on stderr.
expect() {
  want="$1"; pattern="$2"; shift 2
  "$@" >"$work/out" 2>"$work/err" </dev/null
  got=$?
  [ "$got" -eq "$want" ] || fail "$*: exit status $got, not $want; stderr: $(cat "$work/err")"
  grep -Eq -- "$pattern" "$work/err" || fail "$*: no '$pattern' on stderr: $(cat "$work/err")"
}

out="$("$exe" --version)" || fail "--version failed"
[ "$out" = "ravelhold $version" ] || fail "--version printed '$out'"

XDG_DATA_HOME="$work/xdg" "$exe" --help >"$work/help" || fail "--help failed"
grep -q -- "--writable DIR" "$work/help" || fail "--help lists no --writable"
grep -q "$work/xdg/ravelhold/" "$work/help" || fail "--help does not name the save folder: $(cat "$work/help")"
grep -q "current time" "$work/help" || fail "--help gives no defaults"
[ ! -e "$work/xdg" ] || fail "--help created the save folder"

# No display and no --headless: a message and status 1, not a silent headless run.
expect 1 "no display" env -u DISPLAY -u WAYLAND_DISPLAY "$exe" --frames 1
# Bad command lines: status 2 and what was wrong.
expect 2 "unknown option '--fast'" "$exe" --fast
expect 2 "--seed needs a whole number, not 'x'" "$exe" --headless --seed=x
expect 2 "--frames needs a value" "$exe" --headless --frames
expect 2 "unexpected argument 'stray'" "$exe" --headless stray
# A script that is not a readable file.
expect 2 "cannot read the script $work: it is a folder" "$exe" --script "$work"
expect 2 "cannot read the script $work/none" "$exe" --script "$work/none"

# --opt=value is taken like --opt value.
mkdir "$work/saves"
printf 'frames 2\n' >"$work/two.txt"
"$exe" --headless --seed=7 --frames=3 --writable="$work/saves" --script="$work/two.txt" -q \
  >"$work/out" 2>"$work/err" || fail "--opt=value run failed: $(cat "$work/err")"

# -v adds debug lines, -q keeps only warnings and errors; each line names the program.
"$exe" --headless --frames 1 --writable "$work/saves" -v 2>"$work/err" >/dev/null
grep -q "^ravelhold: debug: content from " "$work/err" || fail "-v shows no debug line: $(cat "$work/err")"
"$exe" --headless --frames 1 --writable "$work/saves" -q 2>"$work/err" >/dev/null
if grep -v -E "^ravelhold: (warning|error): " "$work/err" | grep -q .; then fail "-q lets through: $(cat "$work/err")"; fi

# Writes that fail are errors.
if [ -w /dev/full ]; then
  expect 2 "cannot write the recording /dev/full" "$exe" --headless --frames 2 --writable "$work/saves" --record /dev/full
  expect 1 "cannot write" "$exe" --headless --frames 2 --writable "$work/saves" --screenshot /dev/full
fi
expect 1 "cannot write" "$exe" --headless --frames 2 --writable "$work/saves" --screenshot "$work/none/shot.png"
echo ok
