#!/usr/bin/env bash
# The game as shipped draws every figure it shows with a drawing of its own: on the home
# screen, in a run with its blocks and coins, and at the store's machine, no figure falls
# back to the box (and its log line) that a kind without a drawing gets.
#   figures_drawn.sh BINARY
set -uo pipefail
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL: $1" >&2
  echo "--- stderr:" >&2; tail -20 "$work/stderr" >&2
  exit 1
}

cat >"$work/figures.script" <<SCRIPT
ads fill 0
until HomeScreenPanel.showing timeout 10
screenshot $work/home.png
click startBtn
bot perfect
until GameController.score >= 5 timeout 60
screenshot $work/run.png
until GameController.score >= 10 timeout 60
bot off
until FailPopup.closeBtnShown timeout 60
click closeBtn
until HomeScreenPanel.showing timeout 20
click shopBtn
until StorePanel.machineAnimation == "idle" timeout 5
screenshot $work/store.png
quit
SCRIPT
"$binary" --headless --scene Gameplay --seed 3 --data-dir "$work/data" --script "$work/figures.script" \
  >/dev/null 2>"$work/stderr" || fail "exit code $?, expected 0"
for picture in home run store; do
  [ -s "$work/$picture.png" ] || fail "no screenshot of the $picture"
done
if grep -q "No drawing for figures" "$work/stderr"; then
  fail "$(grep "No drawing for figures" "$work/stderr" | head -3)"
fi
echo "ok: every figure drawn"
