#!/usr/bin/env bash
# Starting in a scene that does not exist ends with one error line naming it and exit code 1.
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$binary" --headless --scene Nope --data-dir "$work" \
  >"$work/stdout" 2>"$work/stderr"
code=$?

fail() {
  echo "FAIL: $1" >&2
  echo "--- stdout:" >&2; cat "$work/stdout" >&2
  echo "--- stderr:" >&2; cat "$work/stderr" >&2
  exit 1
}

[ $code -eq 1 ] || fail "exit code $code, expected 1"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "expected exactly one line on standard error"
grep -q "Nope" "$work/stderr" || fail "the error line does not name the scene"
[ ! -s "$work/stdout" ] || fail "standard output is not empty"
cat "$work/stderr"
