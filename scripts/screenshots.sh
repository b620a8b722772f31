#!/usr/bin/env bash
# Pictures of every window in English and German, drawn on a real X display (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screens}
scripts/setup.sh test
scripts/build.sh
mkdir -p "$out"
export DBUS_SESSION_BUS_ADDRESS=disabled:
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/gui/screens "$out"
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/gui/screens "$out" DE
echo "pictures in $out"
