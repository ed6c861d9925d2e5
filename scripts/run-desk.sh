#!/usr/bin/env bash
# Installs what is missing, builds, and starts the reference host on the
# embedded SQLite database (created with demo data on first start).
# Arguments go to desk-host (desk-host --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target desk-host ped04700
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-desk: no display (DISPLAY is not set). On a machine without a screen run it" >&2
  echo "under a virtual display:  xvfb-run -a -s '-screen 0 1280x800x24' $0 $*" >&2
  exit 1
fi
exec ./build/dev/app/desk-host "$@"
