#!/usr/bin/env bash
# A full disk never costs progress. On a small private disk: a first launch saves its gold;
# the disk is filled; the next launch still reads that gold, plays a run whose save fails
# with one "cannot save: disk full" line, and once space is freed its next save writes the
# run's gold; a third launch shows all of it and nothing was moved aside.
#   full_disk_keeps_progress.sh BINARY
# The private disk is a tmpfs in a mount namespace of its own, so this needs root and
# unshare; without them it says why and skips (exit code 77).
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BINARY" >&2
  exit 2
fi
binary=$1

skip() {
  echo "SKIP: $1"
  exit 77
}

if [ "${CAPY_PRIVATE_DISK:-}" != 1 ]; then
  [ "$(id -u)" -eq 0 ] || skip "needs root to mount a small private disk"
  command -v unshare >/dev/null || skip "needs unshare"
  unshare -m true 2>/dev/null || skip "cannot make a private mount namespace here"
  CAPY_PRIVATE_DISK=1 exec unshare -m --propagation private "$0" "$@"
fi

work=$(mktemp -d)
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/disk"
mount -t tmpfs -o size=1m tmpfs "$work/disk" || skip "cannot mount a tmpfs"
data=$work/disk/data
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

game=
fail() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  echo "FAIL: $1" >&2
  for log in "$work"/*.stderr; do
    echo "--- $log:" >&2
    grep -v '^\[D\]' "$log" >&2
  done
  exit 1
}

# Waits until the game has written its screenshot into the pipe; fails when the game ends
# first.
await_pipe() {
  cat "$1" >/dev/null &
  local reader=$!
  wait -n "$reader" "$game"
  if kill -0 "$reader" 2>/dev/null; then
    kill "$reader"
    fail "the second launch ended before $2"
  fi
}

launch() {
  local name=$1
  "$binary" --headless --scene Gameplay --seed 5 --data-dir "$data" --script "$work/$name.script" \
    >"$work/$name.stdout" 2>"$work/$name.stderr"
}

# Gold the home screen starts with, then a perfect run until it has earned at least 20.
cat >"$work/first.script" <<'EOF'
# scene: Gameplay
ads fill 0
net offline
until HomeScreenPanel.showing timeout 2
click startBtn
bot perfect
until DataManager.gold >= 20 timeout 200
pause
print DataManager.gold
quit
EOF
launch first || fail "the first launch failed"
saved_gold=$(tail -n 1 "$work/first.stdout")
[ "$saved_gold" -ge 20 ] || fail "the first launch saved gold $saved_gold"

# Leave less than 16 KiB free.
dd if=/dev/zero of="$work/disk/filler" bs=4k 2>/dev/null
truncate -s -8K "$work/disk/filler"

# The screenshots go into pipes: the game waits at the first until this script has seen
# the failed save, and at the second until the space is free again.
mkfifo "$work/reached" "$work/freed"
cat >"$work/second.script" <<EOF
# scene: Gameplay
ads fill 0
net offline
until HomeScreenPanel.showing timeout 2
expect DataManager.gold == $saved_gold
click startBtn
bot perfect
until DataManager.gold >= $((saved_gold + 10)) timeout 200
bot off
until FailPopup.showing timeout 40
# Back to a fresh home screen, whose start saves the record.
call UIController.ReloadGameplay
until HomeScreenPanel.showing timeout 10
expect DataManager.gold >= $((saved_gold + 10))
screenshot $work/reached
screenshot $work/freed
pause
print DataManager.gold
quit
EOF
launch second &
game=$!
await_pipe "$work/reached" "its save on the full disk"
cannot_save=$(grep -c 'cannot save: disk full' "$work/second.stderr")
[ "$cannot_save" -eq 1 ] || fail "$cannot_save 'cannot save: disk full' lines while the disk was full, expected 1"
rm "$work/disk/filler"
await_pipe "$work/freed" "the space was freed"
wait "$game" || fail "the second launch failed"
run_gold=$(tail -n 1 "$work/second.stdout")
[ "$run_gold" -ge $((saved_gold + 10)) ] || fail "the run ended with gold $run_gold"
cannot_save=$(grep -c 'cannot save' "$work/second.stderr")
[ "$cannot_save" -eq 1 ] || fail "$cannot_save 'cannot save' lines in the second launch, expected 1"

cat >"$work/third.script" <<'EOF'
# scene: Gameplay
net offline
until HomeScreenPanel.showing timeout 2
print DataManager.gold
quit
EOF
launch third || fail "the third launch failed"
restarted_gold=$(tail -n 1 "$work/third.stdout")
[ "$restarted_gold" -eq "$run_gold" ] || fail "the restart shows gold $restarted_gold, the run ended with $run_gold"
if ls "$data" | grep -q corrupt; then
  fail "a store file was moved aside: $(ls "$data")"
fi
echo "gold $saved_gold saved, $run_gold after the run on a full disk, $restarted_gold after the restart"
