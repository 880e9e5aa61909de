#!/usr/bin/env bash
# In a window, the game's scene decodes its pictures while the boot's progress bar fills:
# the first boot keeps the list of what the scene's first frame drew in the cache folder,
# and the next boot takes those pictures from the loader thread instead of decoding them
# when the scene first draws.
#   window_decodes_ahead.sh BINARY
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'until HomeScreenPanel.showing timeout 60\nquit\n' >"$work/home.script"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache"

fail() {
  echo "FAIL: $1" >&2
  tail -20 "$work/stderr" >&2
  exit 1
}

# decoded_ahead N: how many pictures the boot numbered N took from the loader thread.
boot() {
  ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a "$binary" --data-dir "$work/data" --report-startup \
    --script "$work/home.script" >"$work/stdout$1" 2>"$work/stderr" || fail "boot $1 exited with $?"
  sed -n 's/^startup .* pictures_decoded_ahead=\([0-9]*\)$/\1/p' "$work/stdout$1"
}

first=$(boot 1)
[ "$first" = 0 ] || fail "a first boot has nothing to decode ahead, yet took $first pictures"
list="$work/cache/capybara-tofu/first-frame-pictures-Gameplay.txt"
[ -s "$list" ] || fail "no list of the game scene's first pictures at $list"
grep -q '^Themes/' "$list" || fail "the list does not name the theme the home screen shows: $(cat "$list")"
second=$(boot 2)
[ "${second:-0}" -ge 5 ] || fail "the second boot took ${second:-no} pictures from the loader thread, expected at least 5"
echo "ok: the second boot took $second pictures decoded while its progress bar filled"
