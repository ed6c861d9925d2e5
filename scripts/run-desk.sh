#!/usr/bin/env bash
# Installs what is missing, builds, and starts the reference host on the
# embedded SQLite database (created with demo data on first start).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target desk-host ped04700
exec ./build/dev/app/desk-host "$@"
