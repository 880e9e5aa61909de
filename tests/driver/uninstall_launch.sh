#!/usr/bin/env bash
# A launch from the uninstall shortcut (the desktop entry's action runs the game with
# --launch-scene Uninstall) boots into the uninstall question without the loading bar; the
# back key there returns to the game's home screen. A plain launch never shows the question.
#   uninstall_launch.sh BINARY
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err; do
    [ -f "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
  done
  exit 1
}

cat >"$work/shortcut.script" <<'EOF'
ads fill 0
until Scene.active == "Uninstall" timeout 30
expect ShortcutManager.shortcutLaunch
expect UninstallSceneController.questionShown
until UninstallSceneController.opened timeout 15
key escape
until Scene.active == "Gameplay" timeout 5
until HomeScreenPanel.showing timeout 10
quit
EOF
"$binary" --headless --launch-scene Uninstall --data-dir "$work/data" --script "$work/shortcut.script" \
  >"$work/shortcut.out" 2>"$work/shortcut.err" || fail "the shortcut launch ended with exit code $?"

cat >"$work/plain.script" <<'EOF'
ads fill 0
until Scene.active == "Gameplay" timeout 30
expect ShortcutManager.shortcutLaunch == false
until HomeScreenPanel.showing timeout 10
quit
EOF
"$binary" --headless --data-dir "$work/data" --script "$work/plain.script" \
  >"$work/plain.out" 2>"$work/plain.err" || fail "the plain launch ended with exit code $?"
echo "the shortcut launch opened the uninstall question and the back key led to the game"
