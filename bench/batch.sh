#!/usr/bin/env bash
# leakcalc batch over generated valve lists, from a file to /dev/null: rows per second (by the
# clock and per CPU second, one core) and peak memory, for EN 12266 rows and for IEC 60534-4 gas
# flow rows; beside it the same work as single leakcalc calls, one process per valve.
#
#   bench/batch.sh [BUILD_DIR] [ROWS] [CALLS]      (build-release, 10000000, 2000)
#
# Run from bench/run.sh, or alone after a Release build. The lists are made in a temporary
# folder and removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
rows=${2:-10000000}
calls=${3:-2000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Fields of /usr/bin/time -v: seconds from "h:mm:ss" or "m:ss.ss", and the peak RSS in kB.
wall_seconds() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$1"; }
cpu_seconds() { awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { print u + s }' "$1"; }
peak_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

printf '%-14s %12s %12s %14s %14s %10s\n' list rows "wall s" "rows/s" "rows/CPU s" "peak RSS"
for kind in en12266 iec60534-gas; do
    list="$folder/$kind.csv"
    "$build/bench/make_valve_list" "$kind" "$rows" >"$list"
    cat "$list" >/dev/null # read once, so that the page cache holds it for the timed run
    status=0
    /usr/bin/time -v "$build/leakcalc" batch "$list" >/dev/null 2>"$folder/time.txt" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
        cat "$folder/time.txt" >&2
        exit 1
    fi
    wall=$(wall_seconds "$folder/time.txt")
    cpu=$(cpu_seconds "$folder/time.txt")
    awk -v k="$kind" -v n="$rows" -v w="$wall" -v c="$cpu" -v m="$(peak_kb "$folder/time.txt")" \
        'BEGIN { printf "%-14s %12d %12.2f %14.0f %14.0f %7.1f MB\n", k, n, w, n / w, n / c, m / 1024 }'
    rm -f "$list"
done

# One process per valve: the mean time of a call, and what it makes of a row per second.
echo
echo "single calls ($calls each):"
hyperfine --shell=none --warmup 50 --runs "$calls" --export-csv "$folder/single.csv" \
    "$build/leakcalc en12266 --rate D --dn 100 --medium liquid --unit ml/min --measured 0.5 --measured-unit ml/min" \
    "$build/leakcalc iec60534 --case gas-ii --pin 3.5 --pout 0 --kv 10 --unit l/h --count 3 --seconds 60 --bubbles" \
    >/dev/null 2>&1
# command,mean,... with the mean in seconds
awk -F, 'NR > 1 { printf "%6.0f us per call, %6.0f rows/s: %s\n", $2 * 1e6, 1 / $2, $1 }' \
    "$folder/single.csv"
