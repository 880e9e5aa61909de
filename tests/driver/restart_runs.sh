# Sourced by the scripts that play the game more than once on one data folder, each run at
# a wall-clock moment of its own. Needs $binary; gives $work (removed at exit), fail and run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.out "$work"/*.err; do
    [ -f "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
  done
  exit 1
}

# run NAME NOW [ARGS...]: runs $work/NAME.script headless at the wall-clock moment NOW, with
# ARGS given to the game too.
run() {
  local name=$1 now=$2
  shift 2
  "$binary" --headless --scene Gameplay --now "$now" --data-dir "$work/data" --script "$work/$name.script" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "run $name ended with exit code $?"
}
