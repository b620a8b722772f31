#!/usr/bin/env bash
# Builds a Release tree and runs the benchmarks: one calculation with formatting, leakcalc as a
# whole process beside a C++ program that only prints one line, leakcalc batch over ten million
# valves (bench/batch.sh), and the program's start-up until its first frame beside minimal Qt
# Widgets programs (bench/startup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release

build-release/bench/bench_calc --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

hyperfine --shell=none --warmup 100 --runs 2000 \
    'build-release/bench/print_one_line' \
    'build-release/leakcalc en12266 --rate D --dn 50 --medium gas' \
    'build-release/leakcalc iec60534 --case gas-ii --pin 3.5 --pout 0 --kv 10 --unit l/h'

bench/batch.sh build-release

bench/startup.sh build-release
