#!/usr/bin/env bash
# The house record written after each change loads back equal in a new process: a first run
# buys floor 1 and a capybara and quits; a second run on the same data folder, started
# 1000 s later by the wall clock, finds the same floors and residents and the rent grown.
#   house_restart.sh BINARY
set -uo pipefail
binary=$1
. "$(dirname "$0")/restart_runs.sh"

cat >"$work/buy.script" <<'EOF2'
until HomeScreenPanel.showing timeout 10
prefs_set PlayerData {"gold":1000,"collections":[{"id":2,"name":"cat_2","status":2,"type":1,"unlockType":1},{"id":3,"name":"cat_3","status":2,"type":1,"unlockType":1},{"id":4,"name":"cat_4","status":2,"type":1,"unlockType":1}]}
prefs_set CapyHouseData {"iceCream":45,"floorsData":[{"id":0,"unlocked":true,"unlockedCapybaras":[],"unlockedFurnitures":[],"rentStartTime":"2026-03-01T10:00:00Z"}]}
call DataManager.LoadData
call UIController.ReloadGameplay
until TransitionPanel.showing timeout 2
until TransitionPanel.showing == false timeout 15
wait 0.5
until HomeScreenPanel.showing timeout 15
wait 0.5
until StartUnlockDailyPopup.showing == false timeout 8
click capyHouseButton
until MainHousePanel.showing timeout 2
click unlockButton1
click addCapybaraButton1
wait 1
click confirmButton
wait 0.5
expect CapyHouseController.floorsData.1.capybaras == 1
print CapyHouseController.iceCream
print CapyHouseController.floorsData
print CapyHouseController.rent
quit
EOF2
run buy 2026-03-01T10:00:00Z --seed 5

cat >"$work/later.script" <<'EOF2'
until HomeScreenPanel.showing timeout 10
print CapyHouseController.iceCream
print CapyHouseController.floorsData
print CapyHouseController.rent
quit
EOF2
run later 2026-03-01T10:16:40Z --seed 5

[ "$(sed -n 1p "$work/buy.out")" = 5 ] || fail "the first run did not spend 40 of 45 ice cream"
[ "$(sed -n 1,2p "$work/buy.out")" = "$(sed -n 1,2p "$work/later.out")" ] || fail "the record did not load back equal"
before=$(sed -n 3p "$work/buy.out")
after=$(sed -n 3p "$work/later.out")
[[ $after =~ ^[0-9]+$ ]] && [ "$after" -gt "$before" ] || fail "the rent did not grow ($before, then $after)"
echo "record loaded back equal; rent $before, then $after 1000 s later"
