#!/usr/bin/env bash
# Fresh machine to a running program: installs what is missing, builds, starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x build/KalvorCalc ]; then
    exec build/KalvorCalc
fi
# Until the windows exist: one calculation through the command line.
echo "IEC 60534-4, gas, class II, P in 3.5 bar, P out 0, Kv 10:"
build/leakcalc iec60534 --case gas-ii --pin 3.5 --pout 0 --kv 10 --json
