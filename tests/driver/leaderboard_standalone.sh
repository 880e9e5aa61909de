#!/usr/bin/env bash
# The leaderboard against a standalone capybara-backend: a first player's run is pushed once,
# as the game quits, and, at its next launch, comes back in "RankingData" and is not pushed
# again; a second, new player sees the first in the top-1 row and its own row with an
# estimated place.
#   leaderboard_standalone.sh GAME BACKEND
set -uo pipefail
game=$1
backend=$2
work=$(mktemp -d)
backend_pid=
cleanup() {
  [ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null && wait "$backend_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/standalone_backend.sh"
mkdir "$work/first" "$work/second"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err "$work"/backend.log; do
    [ -f "$log" ] && { echo "--- $log:" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

cat >"$work/config.json" <<'EOF2'
{"values": {}, "geo": {"default": {"geoplugin_countryCode": "JP", "geoplugin_countryName": "Japan"}}}
EOF2
start_backend "$work/config.json"

# run NAME DATA: plays $work/NAME.script headless with the data folder DATA.
run() {
  "$game" --headless --scene Gameplay --backend "http://127.0.0.1:$port" --data-dir "$2" \
    --script "$work/$1.script" >"$work/$1.out" 2>"$work/$1.err" || fail "run $1 ended with exit code $?"
}

cat >"$work/play.script" <<'EOF2'
ads fill 0
until HomeScreenPanel.showing timeout 2
until RankingController.leaderboardReady timeout 10
expect RankingController.countryCode == "jp"
click startBtn
bot perfect
until GameController.score >= 10 timeout 120
bot off
until FailPopup.closeBtnShown timeout 40
click closeBtn
until HomeScreenPanel.showing timeout 10
print FirebaseController.uid
quit
EOF2
run play "$work/first"
uid=$(head -n 1 "$work/play.out")

cat >"$work/again.script" <<EOF2
ads fill 0
until RankingController.leaderboardReady timeout 10
expect RankingController.leaderboardCount == 1
expect RankingController.listed
frames 60
expect RankingController.pushCount == 0
expect FirebaseController.uid == $uid
quit
EOF2
run again "$work/first"

cat >"$work/newcomer.script" <<'EOF2'
ads fill 0
until HomeScreenPanel.showing timeout 2
until RankingController.leaderboardReady timeout 10
expect RankingController.leaderboardCount == 1
expect RankingController.listed == false
click rankingBtn
until RankingPanel.showing timeout 1
expect RankingPanel.rows == 1
expect RankingPanel.top1.country == "jp"
expect RankingPanel.top1.flagName == "flag/jp"
expect RankingPanel.self.rankTxt == "10000+"
click closeBtn
until HomeScreenPanel.showing timeout 1
quit
EOF2
run newcomer "$work/second"
echo "player $uid pushed once and listed; a newcomer sees it first"
