#!/usr/bin/env bash
# The age gate across launches, each from the boot scene as a player starts the game: with a
# standalone backend whose ad policy asks for the gate, a new player meets it before the
# home screen, finds the age held within 9 and 100, and confirms; the answer is in the stored
# record at once, and the next launch on the same data folder opens the home screen without
# the gate. A new player under the game's own policy (which does not ask) never sees it.
#   age_gate_restart.sh GAME BACKEND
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
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_CACHE_HOME=$work/cache

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err "$work"/backend.log; do
    [ -f "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
  done
  exit 1
}

echo '{"values": {"AdConfigParam": {"ageRestricted": true}}}' >"$work/config.json"
start_backend "$work/config.json"

# run NAME DATA [BACKEND_URL]: launches the game at its boot scene on the data folder DATA.
run() {
  local url=()
  [ $# -ge 3 ] && url=(--backend "$3")
  mkdir -p "$2"
  "$game" --headless --data-dir "$2" "${url[@]}" --script "$work/$1.script" >"$work/$1.out" 2>"$work/$1.err" ||
    fail "run $1 ended with exit code $?"
}

{
  echo 'until Scene.active == "Gameplay" timeout 60'
  echo 'until AgePanel.showing timeout 5'
  echo 'expect HomeScreenPanel.showing == false'
  echo 'expect AgePanel.age == 18'
  echo 'expect AgePanel.ageText == "18"'
  for _ in $(seq 12); do echo 'click decreaseBtn'; done
  echo 'expect AgePanel.age == 9'
  echo 'expect AgePanel.ageText == "9"'
  for _ in $(seq 95); do echo 'click increaseBtn'; done
  echo 'expect AgePanel.age == 100'
  echo 'expect AgePanel.ageText == "100"'
  echo 'expect AgePanel.choseAge == false'
  echo 'click confirmBtn'
  echo 'until HomeScreenPanel.showing timeout 5'
  echo 'expect AgePanel.showing == false'
  echo 'expect UIController.topmostPanel == "HomeScreenPanel"'
  # Stored before any pause or quit.
  echo 'prefs PlayerData'
  echo 'quit'
} >"$work/first.script"
run first "$work/restricted" "http://127.0.0.1:$port"
grep -q '\\"choseAge\\":true' "$work/first.out" || fail "the answer was not stored at once"

cat >"$work/again.script" <<'EOF2'
until Scene.active == "Gameplay" timeout 60
until HomeScreenPanel.showing timeout 5
wait 1
expect AgePanel.showing == false
expect AgePanel.choseAge
quit
EOF2
run again "$work/restricted" "http://127.0.0.1:$port"

cat >"$work/unasked.script" <<'EOF2'
until Scene.active == "Gameplay" timeout 60
until HomeScreenPanel.showing timeout 5
wait 1
expect AgePanel.showing == false
expect AgePanel.choseAge == false
quit
EOF2
run unasked "$work/unrestricted"
echo "asked once and answered; not asked at the next launch; never asked when the policy does not ask"
