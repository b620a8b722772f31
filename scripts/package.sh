#!/usr/bin/env bash
# Builds the Debian package in build-release/: apt-get install ./build-release/kalvorcalc_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release
(cd build-release && cpack -G DEB)
ls build-release/*.deb
