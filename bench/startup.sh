#!/usr/bin/env bash
# Start-up of KalvorCalc beside minimal Qt Widgets programs built alike, on a real X display:
# the ratios are against the first, a window with one line of text, which pays the same font
# set-up as any window with text (the empty window beside it does not).
# the time from starting each program until its first frame has painted, and its peak memory by
# then (bench/startuptimer). Run from bench/run.sh, or alone after a Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-100}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/KalvorCalc.db" "$folder/"
sqlite3 "$folder/KalvorCalc.db" "UPDATE Settings SET FirstRun = 0"

DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bench/startuptimer" "$runs" \
    "$build/bench/startup_minimal_text" -- \
    "$build/bench/startup_minimal" -- \
    "$build/bench/startup_kalvorcalc" "$folder" 2>&1 | grep -v XDG_RUNTIME_DIR
