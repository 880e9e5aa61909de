#!/usr/bin/env bash
# Runs one driver script headless, in the DriverTest scene unless the script's first line
# names another ("# scene: Gameplay"), with the game's random generator seeded when a
# comment line of the script's header says so ("# seed: 5").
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
scene=DriverTest
first=$(head -n 1 "$script")
if [[ $first =~ ^#[[:space:]]*scene:[[:space:]]*([A-Za-z0-9_]+) ]]; then
  scene=${BASH_REMATCH[1]}
fi
seed=()
header=$(sed -n '/^[^#]/q;p' "$script")
if [[ $header =~ (^|$'\n')#[[:space:]]*seed:[[:space:]]*([0-9]+) ]]; then
  seed=(--seed "${BASH_REMATCH[2]}")
fi
"$binary" --headless --scene "$scene" "${seed[@]}" --script "$script" --data-dir "$work/data" \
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
