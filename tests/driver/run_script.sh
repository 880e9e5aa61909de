#!/usr/bin/env bash
# Runs one driver script headless, in the DriverTest scene unless the script names its own
# with a line "# scene: NAME" (for example "# scene: Boot" to start as the game does).
#   run_script.sh BINARY SCRIPT pass|fail
# pass: exit code 0, and standard output equal to SCRIPT's .expected file when it has one.
# fail: exit code 1 and exactly one "script error:" line on standard error.
set -uo pipefail

if [ $# -ne 3 ] || { [ "$3" != pass ] && [ "$3" != fail ]; }; then
  echo "usage: $0 BINARY SCRIPT pass|fail" >&2
  exit 2
fi
binary=$1
script=$2
mode=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scene=$(sed -n 's/^# scene: *\([A-Za-z0-9_]*\) *$/\1/p' "$script" | head -n 1)
scene=${scene:-DriverTest}

"$binary" --headless --scene "$scene" --script "$script" --data-dir "$work/data" \
  >"$work/stdout" 2>"$work/stderr"
code=$?

show() {
  echo "--- stdout:" >&2; cat "$work/stdout" >&2
  echo "--- stderr:" >&2; cat "$work/stderr" >&2
}

expected=${script%.script}.expected
if [ -f "$expected" ] && ! diff -u "$expected" "$work/stdout" >&2; then
  echo "FAIL: standard output differs from $expected" >&2
  show
  exit 1
fi

if [ "$mode" = pass ]; then
  if [ $code -ne 0 ]; then
    echo "FAIL: exit code $code, expected 0" >&2
    show
    exit 1
  fi
  exit 0
fi

if [ $code -ne 1 ]; then
  echo "FAIL: exit code $code, expected 1" >&2
  show
  exit 1
fi
errors=$(grep -c '^script error: ' "$work/stderr")
if [ "$errors" -ne 1 ]; then
  echo "FAIL: $errors 'script error:' lines on standard error, expected exactly 1" >&2
  show
  exit 1
fi
grep '^script error: ' "$work/stderr"
exit 0
