#!/usr/bin/env bash
# --report-startup prints one line when the home screen first shows: the time to the first
# frame, the time to the home screen (after it, from the boot's progress bar), the peak
# memory and, after the boot, how long the boot waited by design (less than the time to the
# home screen). Started straight into the game without a home screen in time, it says "none".
#   startup_report.sh BINARY
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL: $1" >&2
  echo "--- stdout:" >&2; cat "$work/stdout" >&2
  echo "--- stderr:" >&2; tail -20 "$work/stderr" >&2
  exit 1
}

printf 'until HomeScreenPanel.showing timeout 30\nwait 1\nquit\n' >"$work/home.script"
"$binary" --headless --data-dir "$work/data" --report-startup --script "$work/home.script" \
  >"$work/stdout" 2>"$work/stderr" || fail "exit code $?, expected 0"
[ "$(wc -l <"$work/stdout")" -eq 1 ] || fail "expected one line"
line=$(cat "$work/stdout")
pattern='^startup first_frame_ms=([0-9]+\.[0-9]) home_screen_ms=([0-9]+\.[0-9]) peak_rss_kib=([0-9]+) boot_wait_ms=([0-9]+\.[0-9]) pictures_decoded_ahead=0$'
[[ $line =~ $pattern ]] || fail "line does not read as expected: $line"
first=${BASH_REMATCH[1]} home=${BASH_REMATCH[2]} peak=${BASH_REMATCH[3]} wait=${BASH_REMATCH[4]}
awk -v f="$first" -v h="$home" 'BEGIN { exit !(f > 0 && h > f) }' || fail "the home screen must come after the first frame"
awk -v w="$wait" -v h="$home" 'BEGIN { exit !(w > 0 && w < h) }' || fail "the boot's wait must lie within the start"
[ "$peak" -gt 1000 ] || fail "peak memory $peak KiB is not plausible"

# A scene that never shows the home screen reports after a while without one.
printf 'wait 12\nquit\n' >"$work/none.script"
"$binary" --headless --scene Uninstall --data-dir "$work/data" --report-startup --script "$work/none.script" \
  >"$work/stdout" 2>"$work/stderr" || fail "exit code $?, expected 0"
grep -Eq '^startup first_frame_ms=[0-9]+\.[0-9] home_screen_ms=none peak_rss_kib=[0-9]+ pictures_decoded_ahead=0$' "$work/stdout" ||
  fail "expected home_screen_ms=none"
echo "ok: $line"
