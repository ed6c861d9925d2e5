#!/usr/bin/env bash
# The one test command: installs what is missing, builds, starts a throwaway
# PostgreSQL server, runs every test through CTest, runs the fuzz targets for a
# bounded number of iterations, and stops the server whatever happened.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/setup.sh

cmake --preset ci
cmake --build --preset ci

pgdir=$(mktemp -d /tmp/desk-pg.XXXXXX)
cleanup() { "$root/scripts/pg-test-server.sh" stop "$pgdir" || true; }
trap cleanup EXIT
# Assigned apart from export so that a server that fails to start stops the run
# (the PostgreSQL cases would otherwise be skipped and the run pass without them).
pgurl=$("$root/scripts/pg-test-server.sh" start "$pgdir")
export DESK_TEST_PG_URL=$pgurl
echo "test: PostgreSQL at $DESK_TEST_PG_URL"

export QT_QPA_PLATFORM=offscreen
ctest --preset ci -j "$(nproc)"

# Fuzz targets: a separate clang build of the parsers only.
cmake --preset fuzz
cmake --build --preset fuzz
"$root/scripts/run-fuzz.sh" "$root/build/fuzz"
echo "test: all passed"
