#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL server for the tests.
#   pg-test-server.sh start DIR   -> prints the libpq URI of database "desk_test"
#   pg-test-server.sh stop DIR
# For the outage tests, on a server started so:
#   pg-test-server.sh halt DIR    stops the server, keeping its data
#   pg-test-server.sh resume DIR  starts it again
#   pg-test-server.sh freeze DIR  stops the server's processes in their tracks (SIGSTOP)
#   pg-test-server.sh thaw DIR    lets them go on (SIGCONT)
# The server listens only on a Unix socket in DIR; when run as root it runs as
# the "postgres" user, which owns DIR.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] || { echo "pg-test-server: PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

server_options() {
  echo "-k $dir -c listen_addresses='' -c max_connections=200 -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
}

start_server() {
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "$(server_options)" start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
}

# The postmaster first, then every process it started.
server_pids() {
  local main
  main=$(head -n 1 "$dir/data/postmaster.pid")
  echo "$main"
  pgrep -P "$main" || true
}

case "$cmd" in
  start)
    # A throwaway server: whatever an earlier run left in DIR goes first.
    "$0" stop "$dir"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
    chmod 700 "$dir"
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # Unix socket only. The tests' superuser needs no password; every other role
    # does, so that the wrong-password tests meet a real password check.
    cat >"$dir/data/pg_hba.conf" <<'HBA'
local all postgres trust
local all all scram-sha-256
HBA
    start_server
    as_owner "$bindir/createdb" -h "$dir" -U postgres desk_test
    echo "postgresql:///desk_test?host=$dir&user=postgres"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  halt)
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null
    ;;
  resume)
    start_server
    ;;
  freeze)
    # The postmaster first, so that it starts nothing new meanwhile.
    for pid in $(server_pids); do kill -STOP "$pid"; done
    ;;
  thaw)
    for pid in $(server_pids | tac); do kill -CONT "$pid"; done
    ;;
  *) echo "usage: $0 start|stop|halt|resume|freeze|thaw DIR" >&2; exit 2 ;;
esac
