#!/usr/bin/env bash
# Walks every way out of every panel: each row of ways_out.table is a walk from the home
# screen (open a panel, leave it one way) and the screen it must end on. A walk passes when
# that screen shows and is the topmost panel, so the player always has a way on.
#   ways_out.sh BINARY [TABLE]
# Row: NAME | SETUP | STEPS | ENDS ON
#   SETUP and STEPS are driver commands separated by ";" (SETUP runs before the home screen
#   is awaited, e.g. "ads fill 100"; "seed N" there seeds the game); ENDS ON is a panel type
#   ("HomeScreenPanel", "SkinPanel").
# "define NAME = COMMANDS" names a few commands that a walk uses as "@NAME".
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BINARY [TABLE]" >&2
  exit 2
fi
binary=$1
table=${2:-$(dirname "$0")/ways_out.table}
here=$(dirname "$0")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Walks that share the score card write it into the cache folder: keep it in the walk's.
export XDG_CACHE_HOME="$work/cache"

trim() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }
declare -A macros
lines() {
  local step
  while IFS= read -r step; do
    if [[ $step == @* ]]; then
      if [ -z "${macros[${step#@}]+set}" ]; then
        echo "ways_out: no define for $step" >&2
        exit 2
      fi
      lines "${macros[${step#@}]}"
    elif [[ $step != seed\ * ]]; then
      echo "$step"
    fi
  done < <(tr ';' '\n' <<<"$1" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d')
}
seed_of() { tr ';' '\n' <<<"$1" | sed -n 's/^[[:space:]]*seed[[:space:]]\+\([0-9]\+\).*/\1/p' | head -n 1; }

walks=0
failed=0
while IFS= read -r row || [ -n "$row" ]; do
  [[ -z $(trim "$row") || $(trim "$row") == \#* ]] && continue
  if [[ $row =~ ^define[[:space:]]+([A-Za-z0-9_]+)[[:space:]]*=(.*)$ ]]; then
    macros[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    continue
  fi
  IFS='|' read -r name setup steps ends <<<"$row"
  name=$(trim "$name")
  ends=$(trim "$ends")
  if [ -z "$name" ] || [ -z "$ends" ]; then
    echo "ways_out: bad row: $row" >&2
    exit 2
  fi
  script="$work/$name.script"
  {
    echo "# scene: Gameplay"
    seed=$(seed_of "$setup")
    [ -n "$seed" ] && echo "# seed: $seed"
    echo "# walk: $name"
    echo "ads fill 0"
    lines "$setup"
    echo "until HomeScreenPanel.showing timeout 10"
    lines "$steps"
    echo "until $ends.showing timeout 20"
    echo "wait 0.5"
    echo "expect $ends.showing"
    echo "expect UIController.topmostPanel == \"$ends\""
  } >"$script"
  walks=$((walks + 1))
  if "$here/run_script.sh" "$binary" "$script" pass >"$work/$name.log" 2>&1; then
    echo "walk $name: ends on $ends"
  else
    failed=$((failed + 1))
    echo "walk $name: FAILED" >&2
    cat "$work/$name.log" >&2
    echo "--- the walk's script:" >&2
    cat "$script" >&2
  fi
done <"$table"

echo "$walks walks, $failed failed"
[ "$walks" -gt 0 ] && [ "$failed" -eq 0 ]
