#!/usr/bin/env bash
# backend_vs_probe.sh BUILD_DIR [PORT]: the same load, in one run, on capybara-backend with
# durable writes (synchronous=FULL, its default), on it with synchronous=NORMAL, and on the
# bare cpp-httplib + SQLite probe server of the shared probes (server_probe.sh): wrk -t4 -c32
# -d10s, each request a PUT of a document to one of 1,000 rotating users with a new score.
# Loopback only; needs wrk and curl, and the probes built (PROBES_DIR/build.sh). Prints
#   backend_vs_probe full_put_per_s=N normal_put_per_s=N probe_put_per_s=N full_ratio=R normal_ratio=R
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${1:?usage: backend_vs_probe.sh BUILD_DIR [PORT]}"
PORT="${2:-18090}"
PROBES_DIR="${PROBES_DIR:-$HERE/../../shared/probes}"
SERVER="$BUILD/backend/capybara-backend"
USERS=1000
[[ -x "$SERVER" ]] || { echo "backend_vs_probe.sh: $SERVER missing" >&2; exit 1; }
command -v wrk >/dev/null || { echo "backend_vs_probe.sh: wrk not installed" >&2; exit 1; }

TMP="$(mktemp -d "${TMPDIR:-/tmp}/backend_vs_probe.XXXXXX")"
PID=""
stop_server() {
  if [[ -n "$PID" ]] && kill -0 "$PID" 2>/dev/null; then
    kill -TERM "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
  fi
  PID=""
}
trap 'stop_server; rm -rf "$TMP"' EXIT

# The users all sign in from this one address before the load starts.
cat >"$TMP/config.json" <<'EOF'
{"values": {}, "limits": {"signInBurst": 5000, "maxConnectionsPerAddress": 256}}
EOF

cat >"$TMP/put.lua" <<'EOF'
local users = {}
local n = 0
function init(args)
  for line in io.lines(os.getenv("CAPY_USERS_FILE")) do
    local uid, token = line:match("^(%S+) (%S+)$")
    if uid then users[#users + 1] = {uid, token} end
  end
  n = math.random(1, #users)
end
function request()
  n = n + 1
  local user = users[n % #users + 1]
  local body = string.format(
    '{"uid":"%s","displayName":"Player %d","avatarId":%d,"accId":300,"toolId":1000,"score":%d,"country":"vn"}',
    user[1], n % 1000, n % 40, (n * 7919) % 1000000)
  return wrk.format("PUT", "/v1/documents/data/" .. user[1],
    {["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. user[2]}, body)
end
EOF

load_backend() {  # load_backend full|normal -> requests per second
  local mode="$1"
  "$SERVER" --port "$PORT" --database "$TMP/$mode.db" --config "$TMP/config.json" --synchronous "$mode" \
    2>"$TMP/$mode.log" &
  PID=$!
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$PORT/probe" >/dev/null 2>&1 && break; sleep 0.1; done
  : >"$TMP/users.txt"
  for _ in $(seq "$USERS"); do
    curl -sf -X POST "http://127.0.0.1:$PORT/v1/auth/anonymous"
    echo
  done | sed -n 's/.*"token":"\([0-9a-f]*\)".*"uid":"\([0-9a-f]*\)".*/\2 \1/p;
                 s/.*"uid":"\([0-9a-f]*\)".*"token":"\([0-9a-f]*\)".*/\1 \2/p' >"$TMP/users.txt"
  [[ "$(wc -l <"$TMP/users.txt")" -eq "$USERS" ]] || { echo "backend_vs_probe.sh: sign-ins failed" >&2; exit 1; }
  CAPY_USERS_FILE="$TMP/users.txt" timeout 30 wrk -t4 -c32 -d10s -s "$TMP/put.lua" "http://127.0.0.1:$PORT/" \
    >"$TMP/wrk-$mode.txt"
  stop_server
  if grep -q "Non-2xx" "$TMP/wrk-$mode.txt"; then
    echo "backend_vs_probe.sh: refused writes with $mode:" >&2; cat "$TMP/wrk-$mode.txt" >&2; exit 1
  fi
  awk '/^Requests\/sec:/ {printf "%d", $2}' "$TMP/wrk-$mode.txt"
}

FULL="$(load_backend full)"
NORMAL="$(load_backend normal)"
PROBE="$("$PROBES_DIR/server_probe.sh" "$PORT" 64 2>/dev/null | sed -n 's/^server_probe put_per_s=//p')"
[[ -n "$PROBE" ]] || { echo "backend_vs_probe.sh: the probe gave no result" >&2; exit 1; }
awk -v f="$FULL" -v n="$NORMAL" -v p="$PROBE" 'BEGIN {
  printf "backend_vs_probe full_put_per_s=%d normal_put_per_s=%d probe_put_per_s=%d full_ratio=%.2f normal_ratio=%.2f\n",
         f, n, p, f / p, n / p }'
