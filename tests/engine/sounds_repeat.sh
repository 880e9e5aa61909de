#!/usr/bin/env bash
# Runs the sound generator again over a copy of the build's sound folder: every clip must come
# out byte for byte the same, and no file may be rewritten (its time stays as it was).
# Usage: sounds_repeat.sh GENERATE_SOUNDS SOUNDFONT MUSIC_DIR SOUND_DIR
set -euo pipefail
generator=$1 soundfont=$2 music=$3 sounds=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$sounds" "$work/first"
find "$work/first" -type f -printf '%P %T@\n' | sort >"$work/times.before"
"$generator" "$soundfont" "$music" "$work/first"
find "$work/first" -type f -printf '%P %T@\n' | sort >"$work/times.after"
if ! diff -u "$work/times.before" "$work/times.after"; then
  echo "FAIL: the generator rewrote clips whose bytes had not changed" >&2
  exit 1
fi
"$generator" "$soundfont" "$music" "$work/second"
if ! diff -r "$sounds" "$work/second"; then
  echo "FAIL: a second run wrote different bytes" >&2
  exit 1
fi
echo "PASS: $(ls "$work/second" | wc -l) clips, the same bytes, none rewritten"
