#!/usr/bin/env bash
# Start-up time and peak memory of KalvorCalc beside a minimal Qt Widgets program, both built
# alike, on a real X display. Run from bench/run.sh, or alone after a Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/KalvorCalc.db" "$folder/"
sqlite3 "$folder/KalvorCalc.db" "UPDATE Settings SET FirstRun = 0"

inner=$(mktemp)
cat > "$inner" <<INNER
set -e
hyperfine --warmup 5 --runs 60 --shell=none \
    '$build/bench/startup_minimal' \
    '$build/bench/startup_minimal_text' \
    '$build/bench/startup_kalvorcalc $folder'
for program in '$build/bench/startup_minimal' '$build/bench/startup_minimal_text' \
               '$build/bench/startup_kalvorcalc $folder'; do
    total=0
    for run in 1 2 3 4 5; do
        kib=\$(\$program | awk '/peak-memory-kib/ {print \$2}')
        total=\$((total + kib))
    done
    echo "peak memory \$((total / 5)) KiB: \$program"
done
INNER
DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner"
rm -f "$inner"
