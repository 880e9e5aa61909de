#!/usr/bin/env bash
# The same scene, drawn in a real window under Xvfb and headless, gives the same picture.
# Both use SDL's software renderer; a GPU renderer rounds edges a little differently.
set -euo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 30\nscreenshot %s/window.png\nquit\n' "$work" > "$work/window.script"
printf 'frames 30\nscreenshot %s/headless.png\nquit\n' "$work" > "$work/headless.script"

export SDL_RENDER_DRIVER=software
# X11 and its GL libraries keep a little memory to the end; that is theirs, not ours.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a "$binary" --scene Demo --seed 3 \
  --data-dir "$work/window-data" --script "$work/window.script"
"$binary" --headless --scene Demo --seed 3 --data-dir "$work/headless-data" --script "$work/headless.script"

if ! cmp -s "$work/window.png" "$work/headless.png"; then
  echo "the window's frame differs from the headless frame" >&2
  exit 1
fi
echo "window and headless frames are identical"
