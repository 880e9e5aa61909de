#!/usr/bin/env bash
# The event goals end to end, at Christmas (Halloween is on from October): a classic run of
# 33 points reaches the best-run goal of 30, whose claim pays its 80 gold once; a restart on
# the same data folder finds it claimed, the gold kept and nothing to claim again. In June no
# season is on: the panel lists nothing and the badge stays off.
#   event_claim_restart.sh BINARY
set -uo pipefail
binary=$1
. "$(dirname "$0")/restart_runs.sh"

cat >"$work/claim.script" <<'EOF'
ads fill 0
until HomeScreenPanel.showing timeout 5
click eventBtn
wait 0.5
expect EventPanel.rows == 8
expect EventPanel.row1.fillAmountTxt == "0/30"
expect EventPanel.row1.goShown
click event_2/goBtn
until HomeScreenPanel.showing timeout 2
click startBtn
bot perfect
until GameController.score >= 33 timeout 120
bot off
until FailPopup.showing timeout 40
until FailPopup.closeBtnShown timeout 3
click closeBtn
until TransitionPanel.showing timeout 5
until TransitionPanel.showing == false timeout 5
until HomeScreenPanel.showing timeout 10
expect HomeScreenPanel.eventBadge
click eventBtn
wait 0.5
expect EventPanel.row1.fillAmountTxt == "30/30"
expect EventPanel.row1.claimShown
expect EventPanel.row0.goShown
print DataManager.gold
click event_2/claimBtn
print DataManager.gold
wait 3
expect EventPanel.row1.checkShown
expect EventPanel.row1.claimShown == false
click closeBtn
until HomeScreenPanel.showing timeout 2
wait 0.5
expect HomeScreenPanel.eventBadge == false
quit
EOF
run claim 2026-12-25T10:00:00Z
before=$(sed -n 1p "$work/claim.out")
after=$(sed -n 2p "$work/claim.out")
[[ $before =~ ^[0-9]+$ && $after =~ ^[0-9]+$ ]] || fail "the claim run printed no gold"
[ "$after" -eq $((before + 80)) ] || fail "the claim paid $((after - before)) gold, not 80"

cat >"$work/again.script" <<EOF
until HomeScreenPanel.showing timeout 5
expect DataManager.gold == $after
expect HomeScreenPanel.eventBadge == false
click eventBtn
wait 1.5
expect EventPanel.row1.checkShown
expect EventPanel.row1.claimShown == false
expect DataManager.gold == $after
quit
EOF
run again 2026-12-26T10:00:00Z

cat >"$work/june.script" <<'EOF'
until HomeScreenPanel.showing timeout 5
click eventBtn
wait 0.5
expect EventPanel.halloween == false
expect EventPanel.countDownText == "Event has ended."
click closeBtn
until HomeScreenPanel.showing timeout 2
wait 0.5
expect HomeScreenPanel.eventBadge == false
quit
EOF
run june 2027-06-01T10:00:00Z
echo "the best-run goal paid 80 gold once ($before -> $after), stayed claimed after a restart, and June shows no season"
