#!/usr/bin/env bash
# Fresh machine to green: installs what is missing, builds, runs every test; then the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/check-format.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== the tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALVOR_SANITIZE=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

echo "== fuzzing"
fuzz/run.sh "${KALVOR_FUZZ_SECONDS:-20}"
