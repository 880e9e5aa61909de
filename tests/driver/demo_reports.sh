#!/usr/bin/env bash
# The headless demo plays two real classic runs and prints what they came to: the perfect
# bot's to at least 150 points, mostly perfect, with combo bonuses and gold; then the
# sloppy bot's, lost. It plays in a data folder of its own that it removes again and never
# touches the player's.
#   demo_reports.sh BINARY
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

TMPDIR=$work/tmp XDG_DATA_HOME=$work/home-data HOME=$work/home "$binary" --demo --seed 11 \
  >"$work/stdout" 2>"$work/stderr"
code=$?

fail() {
  echo "FAIL: $1" >&2
  echo "--- stdout:" >&2; cat "$work/stdout" >&2
  echo "--- stderr:" >&2; tail -20 "$work/stderr" >&2
  exit 1
}

[ $code -eq 0 ] || fail "exit code $code, expected 0"
cat "$work/stdout"
[ "$(wc -l <"$work/stdout")" -eq 8 ] || fail "expected 8 lines: 4 for each run"

perfect=$(sed -n 1p "$work/stdout")
[[ $perfect =~ ^Classic\ run,\ perfect\ bot.*:\ ([0-9]+)\ points,\ lost ]] || fail "no perfect run heading"
[ "${BASH_REMATCH[1]}" -ge 150 ] || fail "the perfect run stopped below 150 points"
[[ $(sed -n 2p "$work/stdout") =~ landings:\ ([0-9]+)\ perfect,\ ([0-9]+)\ normal,\ ([0-9]+)\ shaky ]] ||
  fail "no landings line for the perfect run"
perfects=${BASH_REMATCH[1]}
others=$((BASH_REMATCH[2] + BASH_REMATCH[3]))
[ "$perfects" -gt "$others" ] || fail "the perfect bot landed no more than half of its blocks perfect"
[[ $(sed -n 3p "$work/stdout") =~ combo\ bonuses:\ ([0-9]+)\ points? ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] ||
  fail "the perfect run shows no combo bonus"
[[ $(sed -n 4p "$work/stdout") =~ gold\ earned:\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge "$perfects" ] ||
  fail "the perfect run earned less gold than its perfect landings pay"

[[ $(sed -n 5p "$work/stdout") =~ ^Classic\ run,\ sloppy\ bot:\ [0-9]+\ points?,\ lost:\ a\ block\ caught ]] ||
  fail "the sloppy run did not end in a loss"
[[ $(sed -n 6p "$work/stdout") =~ landings:\ [0-9]+\ perfect ]] || fail "no landings line for the sloppy run"

[ -z "$(ls -A "$work/tmp")" ] || fail "the demo left its data folder behind: $(ls "$work/tmp")"
[ ! -e "$work/home-data/capybara-tofu" ] || fail "the demo wrote into the player's data folder"
[ ! -e "$work/home/.local/share/capybara-tofu" ] || fail "the demo wrote into the player's data folder"
