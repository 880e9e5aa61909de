# Sourced by the scripts that play against a standalone capybara-backend. Needs $backend,
# $work and fail; start_backend CONFIG starts it on a free port of its choosing with a
# database in $work, and sets $backend_pid and $port once it listens (its log is
# $work/backend.log).
start_backend() {
  "$backend" --port 0 --database "$work/backend.sqlite3" --config "$1" 2>"$work/backend.log" &
  backend_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on [0-9.]*:\([0-9]\+\).*/\1/p' "$work/backend.log" | head -n 1)
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  fail "the backend did not start"
}
