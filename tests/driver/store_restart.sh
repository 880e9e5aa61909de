#!/usr/bin/env bash
# The store's ad gift cools down across restarts: a first run watches the ad and quits; later
# runs on the same data folder, started 299 s and 300 s after that ad by the wall clock, find
# the offer one second from ready and ready at once.
#   store_restart.sh BINARY
set -uo pipefail
binary=$1
. "$(dirname "$0")/restart_runs.sh"

cat >"$work/watch.script" <<'EOF'
ads fill 100
until HomeScreenPanel.showing timeout 10
click shopBtn
until AdsController.rewardedReady timeout 10
click watchAdsBtn
until AdNetwork.closable timeout 10
click adCloseButton
until StorePanel.coolingDown timeout 2
until DataManager.gold == 40 timeout 5
print StorePanel.timeCdWatchAds
quit
EOF
run watch 2026-03-01T10:00:00Z
watched=$(head -n 1 "$work/watch.out")
[[ $watched =~ ^[0-9]+$ ]] || fail "the first run printed no ad time"

# 299 s later the offer is one second from ready, and the home screen's badge is off.
cat >"$work/almost.script" <<EOF
until HomeScreenPanel.showing timeout 10
expect DataManager.gold == 40
expect HomeScreenPanel.shopBadge == false
click shopBtn
expect StorePanel.timeCdWatchAds == $watched
expect StorePanel.cdTxt == "00 : 01"
expect StorePanel.watchAdsInteractable == false
wait 0.9
expect StorePanel.watchAdsInteractable == false
until StorePanel.watchAdsInteractable timeout 0.2
expect StorePanel.infoShown
expect HomeScreenPanel.shopBadge
quit
EOF
run almost "$(date -u -d "@$((watched + 299))" +%Y-%m-%dT%H:%M:%SZ)"

# 300 s later it is ready at once.
cat >"$work/ready.script" <<'EOF'
until HomeScreenPanel.showing timeout 10
expect HomeScreenPanel.shopBadge
click shopBtn
expect StorePanel.watchAdsInteractable
expect StorePanel.watchAdsBadge
expect StorePanel.cdShown == false
quit
EOF
run ready "$(date -u -d "@$((watched + 300))" +%Y-%m-%dT%H:%M:%SZ)"
echo "ad watched at $watched; one second left after 299 s, ready after 300 s"
