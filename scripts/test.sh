#!/usr/bin/env bash
# The one test command: installs what is missing, builds, starts a throwaway
# PostgreSQL server, runs every test through CTest, runs the fuzz targets for a
# bounded number of iterations, runs the suites without screens under the
# address and undefined-behaviour sanitizers, and stops the server whatever
# happened.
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

# The sanitizer build (preset asan). The whole project under it takes as long
# again as the normal build, which would put one run on a two-core machine
# well past 25 minutes; so this run builds and runs the suites without screens
# (the data layer, the host library, the schema, the data service and the
# tools: every database case on both engines, the kill and outage tests). The
# whole project, screens included: cmake --build --preset asan && ctest --preset asan.
asan_targets=(
  platform_data_tests platform_dataset_tests platform_db_statement_test platform_db_test
  platform_db_bounds_test platform_db_outage_test host_mensagem_test host_scripted_host_test
  host_db_unit_test host_db_test host_text_tests schema_test service_read_tests
  service_outage_test service_write_test perf_equivalence_test perf_prepared_test
  tools_tillfile_tests deskdb tillfile)
cmake --preset asan
cmake --build --preset asan --target "${asan_targets[@]}"
# Programs not built here leave a placeholder case each (NAME_NOT_BUILT); the
# module export check needs the module, the package test the whole build.
ctest --preset asan -j "$(nproc)" -E '_NOT_BUILT$|ModuleExportsTheReadFunctions|^package$'
echo "test: all passed"
