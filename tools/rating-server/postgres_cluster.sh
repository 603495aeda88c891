#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for tests and load runs, from Debian's
# postgresql package: a temporary folder, no TCP port (a Unix socket in that
# folder only, reachable by its owner), run as an unprivileged user.
#
#   postgres_cluster.sh start STATE_FILE   starts one; STATE_FILE gets the folder
#   postgres_cluster.sh stop STATE_FILE    stops it and removes the folder
#   postgres_cluster.sh uri STATE_FILE DB  prints the connection URI of database DB
#
# As root the cluster runs as "nobody"; as anyone else, as that user. Sessions
# on the socket are trusted: only the folder's owner (and root) can reach it.
set -euo pipefail

action=${1:?start, stop or uri}
state=${2:?state file}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ]; then
  echo "postgres_cluster.sh: Debian's postgresql package is not installed" >&2
  exit 1
fi

as_owner=()
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=nobody
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

case "$action" in
  start)
    dir=$(mktemp -d /tmp/sundown-pg.XXXXXX)
    chmod 700 "$dir"
    [ "$owner" = nobody ] && chown nobody:nogroup "$dir"
    cd "$dir"
    "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U "$owner" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
    # Throw-away data: no fsync; enough sessions for several servers' pools.
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c unix_socket_permissions=0700 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_buffers=128MB" \
      start >/dev/null || { cat "$dir/server.log" >&2; rm -rf "$dir"; exit 1; }
    printf '%s\n%s\n' "$dir" "$owner" >"$state"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    dir=$(sed -n 1p "$state")
    case "$dir" in /tmp/sundown-pg.*) ;; *) echo "postgres_cluster.sh: $state names no cluster" >&2; exit 1 ;; esac
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir" "$state"
    ;;
  uri)
    db=${3:?database}
    dir=$(sed -n 1p "$state")
    user=$(sed -n 2p "$state")
    echo "postgresql:///$db?host=$dir&user=$user"
    ;;
  *)
    echo "postgres_cluster.sh: unknown action $action" >&2
    exit 2
    ;;
esac
