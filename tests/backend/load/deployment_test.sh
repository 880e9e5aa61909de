#!/usr/bin/env bash
# The deployment example (backend/deploy/trial) under load and faults: 4 capybara-backend
# instances behind nginx over one PostgreSQL cluster, on loopback only.
#   deployment_test.sh MODE BACKEND CAPY_LOAD [GAME]
# MODE:
#   load             64 clients, 100,000 writes; every user's stored document, read through
#                    the balancer and from each instance, is their last acknowledged write
#   instance-killed  20,000 writes; one instance gets SIGKILL mid-run: the clients retry and
#                    lose no acknowledged write
#   store-restarted  20,000 writes; the PostgreSQL server restarts mid-run: writes meet 503
#                    while it is down, none acknowledged is lost, and every instance, still
#                    running, reads the stored documents back afterwards
#   instances        a token of one instance works on every other, and the document
#                    store's refusals hold on each, and through the balancer
#   game             the game (GAME, headless) plays online against the balancer
#   player-address   two players behind the balancer (told apart by the X-Forwarded-For
#                    nginx extends) get their own sign-in limits and their own countries
# Exits 77 (skipped) when PostgreSQL cannot be started or BACKEND has no PostgreSQL store,
# except when $CI is set: then that is a failure. CAPY_LOAD_WRITES overrides the number of
# writes; CAPY_DEPLOY_STORE=sqlite runs the instances over one shared SQLite file instead
# (to try the harness without PostgreSQL; store-restarted needs PostgreSQL); KEEP=1 keeps
# the work folder, logs and all.
set -uo pipefail

mode=${1:?usage: deployment_test.sh MODE BACKEND CAPY_LOAD [GAME]}
backend=${2:?}
load=${3:?}
game=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../../.." && pwd)
trial=$tree/backend/deploy/trial

work=$(mktemp -d "${TMPDIR:-/tmp}/capy-deploy-$mode.XXXXXX")
cleanup() {
  "$trial" stop "$work/trial" 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $1" >&2
  local log
  for log in "$work"/*.out "$work"/trial/instance-*.log "$work"/trial/nginx/error.log "$work"/trial/pg/server.log; do
    [ -s "$log" ] && { echo "--- $log:" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

cannot_run() {
  if [ -n "${CI:-}" ]; then
    fail "$1 (CI is set, so this is not skipped)"
  fi
  echo "SKIPPED: $1" >&2
  exit 77
}

store=${CAPY_DEPLOY_STORE:-postgresql}
if [ "$store" = postgresql ]; then
  "$backend" --help 2>&1 | grep -qi postgresql || cannot_run "$backend has no PostgreSQL store"
  "$tree/scripts/pg_cluster" start "$work/trial/pg" >/dev/null 2>"$work/pg_cluster.out" ||
    cannot_run "PostgreSQL cannot be started here: $(tail -n 1 "$work/pg_cluster.out")"
elif [ "$mode" = store-restarted ]; then
  cannot_run "store-restarted needs PostgreSQL"
fi

config=()
if [ "$mode" = player-address ]; then
  # Two sign-ins per address on each instance, and a country for each player's network.
  cat >"$work/config.json" <<'EOF2'
{"values": {},
 "limits": {"signInBurst": 2, "signInsPerMinute": 1},
 "geo": {"default": {"geoplugin_countryCode": "US"},
         "ranges": [{"from": "198.51.100.0", "to": "198.51.100.255", "geoplugin_countryCode": "DE"},
                    {"from": "203.0.113.0", "to": "203.0.113.255", "geoplugin_countryCode": "JP"}]}}
EOF2
  config=(--config "$work/config.json")
fi
"$trial" start "$work/trial" --backend "$backend" --store "$store" --instances 4 --sign-in-burst 1000 "${config[@]}" \
  >"$work/url" 2>"$work/trial.out" || fail "the deployment did not start"
url=$(cat "$work/url")
mapfile -t instances <"$work/trial/instances"

# write_load WRITES [FAULT_AFTER FAULT_COMMAND] -- CHECK_URL...: the load, its summary in
# $work/load.out.
write_load() {
  local writes=$1 fault=()
  shift
  if [ "$1" != -- ]; then
    fault=(--fault-after "$1" --fault-command "$2")
    shift 2
  fi
  shift
  local checks=() check
  for check in "$@"; do checks+=(--check "$check"); done
  timeout 600 "$load" write --url "$url" --clients 64 --writes "$writes" --deadline 500 "${fault[@]}" \
    "${checks[@]}" >"$work/load.out" 2>&1
  local code=$?
  cat "$work/load.out"
  [ $code -eq 0 ] || fail "the load lost or refused writes (exit code $code)"
}

# A player's run through the balancer is pushed as the game quits; at the next launch it
# comes back in "RankingData", whichever instance answers.
play_game() {
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  mkdir "$work/player"
  cat >"$work/play.script" <<'EOF2'
ads fill 0
until HomeScreenPanel.showing timeout 2
until RankingController.leaderboardReady timeout 10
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
  "$game" --headless --scene Gameplay --backend "$url" --data-dir "$work/player" --script "$work/play.script" \
    >"$work/play.out" 2>"$work/play.err" || fail "the run against the balancer ended with exit code $?"
  local uid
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
  "$game" --headless --scene Gameplay --backend "$url" --data-dir "$work/player" --script "$work/again.script" \
    >"$work/again.out" 2>"$work/again.err" || fail "the second launch against the balancer ended with exit code $?"
  local instance
  for instance in "${instances[@]}"; do
    curl -sf "$instance/v1/documents/data/${uid//\"/}" >/dev/null || fail "$instance does not have the player's document"
  done
  echo "player $uid played through the balancer and is listed; every instance has its document"
}

# sign_in_status ADDRESS: the status of a sign-in through the balancer by the player at ADDRESS
# (the player's side may say anything; nginx appends the address it saw, here 127.0.0.1).
sign_in_status() {
  curl -s -o /dev/null -w '%{http_code}' -X POST -H "X-Forwarded-For: $1" "$url/v1/auth/anonymous"
}

country_of() {
  curl -s -H "X-Forwarded-For: $1" "$url/json.gp" | sed -n 's/.*"geoplugin_countryCode": *"\([A-Z]*\)".*/\1/p'
}

# Each instance keeps its own buckets: with 2 sign-ins each, 4 instances let at most 8 of a
# player's sign-ins through, whichever instances nginx picks.
check_player_addresses() {
  local refused=0 status i
  for i in $(seq 12); do
    status=$(sign_in_status 198.51.100.7)
    [ "$status" = 200 ] || [ "$status" = 429 ] || fail "a sign-in was answered $status"
    [ "$status" = 200 ] || refused=$((refused + 1))
  done
  [ "$refused" -ge 4 ] || fail "only $refused of 12 sign-ins of one player were refused"
  [ "$(sign_in_status 203.0.113.9)" = 200 ] || fail "another player was refused with the first one's limit"
  echo "one player: $refused of 12 sign-ins refused; another player's sign-in went through"
  [ "$(country_of 198.51.100.7)" = DE ] || fail "the player at 198.51.100.7 did not get DE"
  [ "$(country_of 203.0.113.9)" = JP ] || fail "the player at 203.0.113.9 did not get JP"
  [ "$(curl -s "$url/json.gp" | sed -n 's/.*"geoplugin_countryCode": *"\([A-Z]*\)".*/\1/p')" = US ] ||
    fail "a player at 127.0.0.1 did not get the default country"
  echo "players at 198.51.100.7 and 203.0.113.9 got DE and JP, one at 127.0.0.1 the default"
}

summary() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" "$work/load.out" | head -n 1; }

case "$mode" in
  load)
    write_load "${CAPY_LOAD_WRITES:-100000}" -- "$url" "${instances[@]}"
    ;;
  instance-killed)
    victim=$(cat "$work/trial/instance-2.pid")
    write_load "${CAPY_LOAD_WRITES:-20000}" 5000 "kill -KILL $victim" -- "$url" "${instances[0]}" \
      "${instances[2]}" "${instances[3]}"
    if kill -0 "$victim" 2>/dev/null; then fail "instance 2 was not killed"; fi
    echo "nginx logged $(grep -c "${instances[1]#http://}" "$work/trial/nginx/error.log") failed tries on instance 2"
    ;;
  store-restarted)
    write_load "${CAPY_LOAD_WRITES:-20000}" 5000 "'$tree/scripts/pg_cluster' restart '$work/trial/pg' >/dev/null" \
      -- "$url" "${instances[@]}"
    [ "$(summary unavailable_503)" -gt 0 ] || fail "no write met a 503 while PostgreSQL was down"
    grep -q '^  first 503: {"error": *"[^"]' "$work/load.out" || fail "the 503 had no error text"
    for pid_file in "$work"/trial/instance-*.pid; do
      kill -0 "$(cat "$pid_file")" 2>/dev/null || fail "an instance stopped when PostgreSQL restarted"
    done
    ;;
  instances)
    # The balancer too, as one more way in: what it passes on must be refused the same.
    "$load" instances "${instances[@]}" "$url" >"$work/instances.out" 2>&1 ||
      { cat "$work/instances.out"; fail "a check failed"; }
    cat "$work/instances.out"
    ;;
  player-address)
    check_player_addresses
    ;;
  game)
    [ -n "$game" ] || fail "game mode needs the game's path"
    play_game
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
