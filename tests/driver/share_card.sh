#!/usr/bin/env bash
# The share card end to end: after a classic run sets a best score, the home screen's share
# button opens the popup and its share button writes the card, 740 x 860 canvas units (370 x
# 430 pixels in the 540 x 960 frame), as "shared img.png" into the cache folder
# ($XDG_CACHE_HOME/capybara-tofu); nothing of it lands in the data folder, and the popup
# closes when the share sheet answers.
#   share_card.sh GAME
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_CACHE_HOME=$work/cache

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err; do
    [ -f "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
  done
  exit 1
}

cat >"$work/share.script" <<'EOF2'
ads fill 0
until HomeScreenPanel.showing timeout 10
click startBtn
bot perfect
until GameController.score >= 12 timeout 120
bot off
until FailPopup.showing timeout 40
until FailPopup.closeBtnShown timeout 3
click closeBtn
until TransitionPanel.showing timeout 5
until TransitionPanel.showing == false timeout 5
until HomeScreenPanel.showing timeout 5
print DataManager.highScore
click shareBtn
wait 0.5
expect SharePopup.cardShown == false
print SharePopup.txtHighScoreShare
click btnShare
until SharePopup.showing == false timeout 5
expect SharePopup.shareRequests == 1
print SharePopup.lastPicture
quit
EOF2
"$game" --headless --scene Gameplay --data-dir "$work/data" --script "$work/share.script" \
  >"$work/share.out" 2>"$work/share.err" || fail "the run ended with exit code $?"

best=$(sed -n 1p "$work/share.out")
[[ $best =~ ^[0-9]+$ ]] && [ "$best" -ge 12 ] || fail "no best score of 12 or more: $best"
[ "$(sed -n 2p "$work/share.out")" = "\"High Score:\\r\\n$best\"" ] || fail "the card does not show the best score"
picture="$work/cache/capybara-tofu/shared img.png"
[ "$(sed -n 3p "$work/share.out")" = "\"$picture\"" ] || fail "the picture is not in the cache folder"
[ -f "$picture" ] || fail "no $picture"
[ "$(od -An -tx1 -N8 "$picture" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the picture is not a PNG"
size=$(od -An -tu1 -j16 -N8 "$picture" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
[ "$size" = "370x430" ] || fail "the picture is $size, not the card's 370x430"
found=$(find "$work/data" -name '*.png')
[ -z "$found" ] || fail "pictures in the data folder: $found"
grep -q "Share result: Shared, selected app: desktop" "$work/share.err" || fail "the sheet's answer was not logged"
echo "best $best on a ${size} card in the cache folder"
