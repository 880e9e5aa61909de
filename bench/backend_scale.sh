#!/usr/bin/env bash
# backend_scale.sh BUILD_DIR: how the backend scales behind nginx (backend/deploy/trial), on
# loopback only. The same load, in one run, on 1 and on 4 capybara-backend instances over
# PostgreSQL and on 1 instance over SQLite: capy-load with 256 clients writing their
# documents ($WRITES writes in all, default 60,000; $CLIENTS clients instead of 256; $WORKERS,
# when set, is each instance's --workers). 256 clients keep 4 instances busy: with 64, each
# of 4 instances has only 16 writes in flight and spends its time waiting on commits, so
# the figure would measure the clients' patience rather than the instances' throughput. Then "RankingData" (it comes with
# GET /v1/config) over 1,000,000 documents in PostgreSQL: the median of 200 requests to one
# instance. Needs capybara-backend (or $CAPY_BACKEND) and capy-load built in BUILD_DIR, optimized:
#   cmake -S . -B build/scale -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/scale --target capybara-backend capy-load
#   taskset -c 0-11 bench/backend_scale.sh build/scale
#
# One machine stands in for several: each instance gets cores of its own ($INSTANCE_CORES,
# default 1), as it would get a machine of its own, and so do PostgreSQL (3 cores), nginx
# (2) and the client (the rest), the same cores for every load; so 4 instances against 1
# measures what adding instances adds, not how 4 processes share one machine. That takes
# 4 x INSTANCE_CORES + 6 of the cores this run may use; with fewer, or with PIN=0, nothing
# is pinned and every process shares every core. The loads run $ROUNDS times (default 5),
# interleaved, and the figures are the medians; each round's figures are printed too.
#
# Prints, per load, where the CPU went (microseconds a write, in the instances, PostgreSQL,
# nginx and the client) and the idle share of the cores the run may use, then the figures:
#   backend_scale ROUND NAME writes_per_s=N cpu_us_per_write backend=N postgres=N nginx=N client=N usable_idle=N%
#   backend_scale cores=N usable_cores=N pinned=LAYOUT pg1_per_s=N pg4_per_s=N sqlite1_per_s=N four_to_one=R
# (cores: the machine's; usable_cores: those this run may use, fewer under taskset; the
# rates are medians over the rounds, four_to_one the median of the rounds' ratios)
#   backend_scale ranking_documents=N ranking_median_ms=X
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/.." && pwd)
build=${1:?usage: backend_scale.sh BUILD_DIR}
backend=${CAPY_BACKEND:-$build/backend/capybara-backend}
load=$build/tests/capy-load
writes=${WRITES:-60000}
clients=${CLIENTS:-256}
ranking_documents=${RANKING_DOCUMENTS:-1000000}
rounds=${ROUNDS:-5}
instance_cores=${INSTANCE_CORES:-1}
trial=$tree/backend/deploy/trial
for program in "$backend" "$load"; do
  [ -x "$program" ] || { echo "backend_scale.sh: $program missing (see the head of this file)" >&2; exit 1; }
done
if ! command -v psql >/dev/null; then
  for bin in /usr/lib/postgresql/*/bin; do PATH=$PATH:$bin; done
fi

# The cores this run may use, one a line.
usable_cores() {
  awk '/^Cpus_allowed_list/ { n = split($2, ranges, ",")
    for (r = 1; r <= n; ++r) { split(ranges[r], ends, "-"); last = (ends[2] == "") ? ends[1] : ends[2]
      for (c = ends[1]; c <= last; ++c) print c } }' /proc/self/status
}
mapfile -t cores < <(usable_cores)
# cores_from FIRST COUNT: COUNT of them from the FIRST, as a taskset list.
cores_from() { local IFS=,; echo "${cores[*]:$1:$2}"; }
pinned=no
if [ "${PIN:-1}" != 0 ] && [ ${#cores[@]} -ge $((4 * instance_cores + 6)) ]; then
  pinned=yes
  postgres_cores=$(cores_from $((4 * instance_cores)) 3)
  nginx_cores=$(cores_from $((4 * instance_cores + 3)) 2)
  client_cores=$(cores_from $((4 * instance_cores + 5)) ${#cores[@]})
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/backend_scale.XXXXXX")
current=
stop_current() {
  [ -z "$current" ] || "$trial" stop "$current"
  current=
}
trap 'stop_current; rm -rf "$work"' EXIT

# start NAME ARGS...: a fresh deployment in $work/NAME; sets $current and $url.
start() {
  current=$work/$1
  shift
  url=$("$trial" start "$current" --backend "$backend" --sign-in-burst 1000 ${WORKERS:+--workers "$WORKERS"} "$@")
}

# The processes of the running deployment of one kind (backend, nginx or postgres).
pids_of() {
  local master
  case $1 in
    backend) cat "$current"/instance-*.pid ;;
    nginx) master=$(cat "$current/nginx/nginx.pid") && echo "$master" && pgrep -P "$master" ;;
    postgres) [ -f "$current/pg/data/postmaster.pid" ] && master=$(head -n 1 "$current/pg/data/postmaster.pid") &&
      echo "$master" && pgrep -P "$master" ;;
  esac
  return 0
}

# The CPU time, in clock ticks, that the deployment's processes of one kind have used, those
# that ended included (a parent's count of its ended children).
ticks_of() {
  local pid total=0
  for pid in $(pids_of "$1"); do
    total=$((total + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 + $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# The idle and the total clock ticks, so far, of the cores this run may use: a load that
# leaves them no idle time measures the machine, not the deployment.
usable_ticks() {
  awk -v allowed="$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)" '
    BEGIN { n = split(allowed, ranges, ","); for (r = 1; r <= n; ++r) {
              split(ranges[r], ends, "-"); last = (ends[2] == "") ? ends[1] : ends[2]
              for (c = ends[1]; c <= last; ++c) usable["cpu" c] = 1 } }
    $1 in usable { idle += $5 + $6; for (f = 2; f <= 9; ++f) total += $f }
    END { print idle, total }' /proc/stat
}

# pin_kind KIND CORES: every thread of the running deployment's processes of that kind onto
# CORES (PostgreSQL's later backends inherit its postmaster's).
pin_kind() {
  local pid
  for pid in $(pids_of "$1"); do taskset -a -p -c "$2" "$pid" >/dev/null; done
}

pin_deployment() {
  local index=0 pid
  [ $pinned = yes ] || return 0
  for pid in $(cat "$current"/instance-*.pid); do
    taskset -a -p -c "$(cores_from $((index * instance_cores)) "$instance_cores")" "$pid" >/dev/null
    index=$((index + 1))
  done
  pin_kind postgres "$postgres_cores"
  pin_kind nginx "$nginx_cores"
}

# The client's command, on its cores.
client() {
  if [ $pinned = yes ]; then taskset -c "$client_cores" "$@"; else "$@"; fi
}

# load NAME ARGS...: the load on a fresh deployment; sets $rate (acknowledged writes a second)
# and prints where the CPU went, in microseconds a write, and how much of the usable cores
# stayed idle.
load() {
  local name=$1 kind before=() after=() hz
  start "$@"
  pin_deployment
  for kind in backend nginx postgres; do before+=("$(ticks_of "$kind")"); done
  read -r idle_before total_before < <(usable_ticks)
  client /usr/bin/time -f "%U %S" -o "$work/$name.time" "$load" write --url "$url" --clients "$clients" --writes "$writes" \
    --deadline 600 >"$work/$name.out" ||
    { cat "$work/$name.out" >&2; echo "backend_scale.sh: the load on $name failed" >&2; exit 1; }
  for kind in backend nginx postgres; do after+=("$(ticks_of "$kind")"); done
  read -r idle_after total_after < <(usable_ticks)
  stop_current
  rate=$(sed -n 's/.* writes_per_s=\([0-9.]*\).*/\1/p' "$work/$name.out")
  hz=$(getconf CLK_TCK)
  awk -v round="$round" -v rate="$rate" -v n="$name" -v w="$writes" -v hz="$hz" -v b="$((after[0] - before[0]))" -v x="$((after[1] - before[1]))" \
    -v p="$((after[2] - before[2]))" -v client="$(tail -n 1 "$work/$name.time")" \
    -v idle="$((idle_after - idle_before))" -v total="$((total_after - total_before))" 'BEGIN {
      split(client, c, " "); us = 1e6 / w
      printf "backend_scale %s %s writes_per_s=%d cpu_us_per_write backend=%.0f postgres=%.0f nginx=%.0f client=%.0f usable_idle=%.0f%%\n",
             round, n, rate, b / hz * us, p / hz * us, x / hz * us, (c[1] + c[2]) * us, (total > 0 ? idle / total * 100 : 0) }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pg1=() pg4=() sqlite1=() ratios=()
for round in $(seq "$rounds"); do
  load pg1 --instances 1
  pg1+=("$rate")
  load pg4 --instances 4
  pg4+=("$rate")
  load sqlite1 --instances 1 --store sqlite
  sqlite1+=("$rate")
  ratios+=("$(awk -v a="${pg4[-1]}" -v b="${pg1[-1]}" 'BEGIN { printf "%.2f", a / b }')")
done
layout=none
[ $pinned = no ] || layout="instances:${instance_cores}core_each,postgres:$postgres_cores,nginx:$nginx_cores,client:$client_cores"
awk -v c="$(nproc --all)" -v u="$(nproc)" -v layout="$layout" -v p1="$(printf '%s\n' "${pg1[@]}" | median)" \
  -v p4="$(printf '%s\n' "${pg4[@]}" | median)" -v s1="$(printf '%s\n' "${sqlite1[@]}" | median)" \
  -v r="$(printf '%s\n' "${ratios[@]}" | median)" -v all="${ratios[*]}" 'BEGIN {
  printf "backend_scale cores=%d usable_cores=%d pinned=%s pg1_per_s=%d pg4_per_s=%d sqlite1_per_s=%d four_to_one=%.2f (rounds: %s)\n",
         c, u, layout, p1, p4, s1, r, all }'

# "RankingData" over many documents: the rows go straight into the documents table, in one
# statement, and the table is analysed as a running server's would be by autovacuum.
start ranking --instances 1
instance=$(head -n 1 "$current/instances")
PGPASSFILE=$current/pg/pgpass psql -q -v ON_ERROR_STOP=1 "$(cat "$current/pg/url")" <<EOF
INSERT INTO documents (uid, display_name, avatar_id, acc_id, tool_id, score, country)
SELECT md5(i::text), 'Player ' || i, i % 40, 300, 1000, (i::bigint * 7919) % 1000003, 'vn'
FROM generate_series(1, $ranking_documents) AS i;
ANALYZE documents;
EOF
ranked=$(curl -sf "$instance/v1/config" | python3 -c 'import json, sys; print(len(json.loads(json.load(sys.stdin)["values"]["RankingData"])))')
[ "$ranked" = 50 ] || { echo "backend_scale.sh: \"RankingData\" holds $ranked documents, not 50" >&2; exit 1; }
for _ in $(seq 20); do curl -sf -o /dev/null "$instance/v1/config"; done
for _ in $(seq 200); do curl -sf -o /dev/null -w '%{time_total}\n' "$instance/v1/config"; done |
  sort -n | awk -v n="$ranking_documents" '{ t[NR] = $1 } END {
    printf "backend_scale ranking_documents=%d ranking_median_ms=%.2f\n", n, (t[100] + t[101]) / 2 * 1000 }'
