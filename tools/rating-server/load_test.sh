#!/usr/bin/env bash
# The rating server under a bounded load on loopback, one million players:
# SQLite with one server, then one throw-away PostgreSQL cluster with one and
# with three servers. Prints each run's throughput and p50/p99 latency.
#
#   tools/rating-server/load_test.sh [BUILD_DIR] [RATE] [SECONDS]
#
# Defaults: build, 2000 requests/s, 20 s per run, 20 % saves.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
rate=${2:-2000}
seconds=${3:-20}
server="$build/tools/rating-server/sundown-rating-server"
load="$build/tools/rating-server/sundown-rating-load-test"

work=$(mktemp -d /tmp/sundown-load.XXXXXX)
state="$work/cluster.state"
cleanup() {
  "$here/postgres_cluster.sh" stop "$state" || true
  rm -rf "$work"
}
trap cleanup EXIT

run() { "$load" --server "$server" --players 1000000 --rate "$rate" --seconds "$seconds" --saves 20 "$@"; }

echo "== SQLite, 1 server"
run --db "$work/ratings.db" --servers 1

"$here/postgres_cluster.sh" start "$state"
uri=$("$here/postgres_cluster.sh" uri "$state" postgres)
echo "== PostgreSQL, 1 server"
run --db "$uri" --servers 1
echo "== PostgreSQL, 3 servers"
run --db "$uri" --servers 3
