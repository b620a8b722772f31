#!/usr/bin/env bash
# Fresh machine to a running program: installs what is missing, builds the program, starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-run --target KalvorCalc
exec build-run/KalvorCalc
