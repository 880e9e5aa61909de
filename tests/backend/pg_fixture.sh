#!/usr/bin/env bash
# ctest's PostgreSQL fixture for the backend tests: a throw-away cluster in DIR.
#
#   pg_fixture.sh start PG_CLUSTER DIR   a fresh cluster; DIR/url names it for the tests
#   pg_fixture.sh stop PG_CLUSTER DIR    stops it
#
# When the server cannot be started the reason goes to DIR/unavailable and the tests that
# need it skip, saying so; with CI set (.ci/run sets CI=true) the start fails instead, so the
# run fails.
set -uo pipefail
command=$1
pg_cluster=$2
dir=$3

case "$command" in
  start)
    "$pg_cluster" remove "$dir" >/dev/null 2>&1 || true
    rm -rf "$dir"
    mkdir -p "$dir"
    output=$("$pg_cluster" start "$dir" 2>&1)
    status=$?
    if [ "$status" -eq 0 ]; then
      echo "PostgreSQL for the tests: $output"
      exit 0
    fi
    output=${output:-"$pg_cluster start $dir failed with exit status $status"}
    rm -f "$dir/url"
    printf '%s\n' "$output" >"$dir/unavailable"
    if [ -n "${CI:-}" ]; then
      echo "PostgreSQL could not be started and CI is set, so the run fails: $output" >&2
      exit 1
    fi
    echo "PostgreSQL could not be started; the tests that need it are skipped: $output"
    exit 0
    ;;
  stop)
    [ -d "$dir/data" ] || exit 0
    "$pg_cluster" stop "$dir"
    ;;
  *)
    echo "usage: pg_fixture.sh start|stop PG_CLUSTER DIR" >&2
    exit 2
    ;;
esac
