#!/usr/bin/env bash
# The kill test at length: a till killed at random moments while it writes,
# ROUNDS times on each engine (2000 unless given), and after every kill the
# SQLite integrity check and a search for any write left in part.
#   scripts/kill-test.sh [ROUNDS]
# Builds the dev preset first; starts and stops a throwaway PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-2000}

cmake --preset dev >/dev/null
cmake --build --preset dev --target service_write_test kill_worker

pgdir=$(mktemp -d /tmp/desk-kill-pg.XXXXXX)
cleanup() { "$root/scripts/pg-test-server.sh" stop "$pgdir" || true; }
trap cleanup EXIT
pgurl=$("$root/scripts/pg-test-server.sh" start "$pgdir")
export DESK_TEST_PG_URL=$pgurl
export DESK_KILL_ROUNDS=$rounds
"$root/build/dev/tests/service_write/service_write_test" --gtest_filter='Db/KillTest.*'
