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
export DESK_TEST_PG_URL=$("$root/scripts/pg-test-server.sh" start "$pgdir")
echo "test: PostgreSQL at $DESK_TEST_PG_URL"

export QT_QPA_PLATFORM=offscreen
ctest --preset ci -j "$(nproc)"

# Fuzz targets: a separate clang build of the parsers only.
cmake --preset fuzz
cmake --build --preset fuzz
"$root/scripts/run-fuzz.sh" "$root/build/fuzz"
echo "test: all passed"
