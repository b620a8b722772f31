#!/usr/bin/env bash
# Installs what the project needs on Debian 12; quick when everything is already there.
#   scripts/setup.sh          what building and running the program need
#   scripts/setup.sh test     and what the tests, fuzzing, benchmarks and pictures need
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libsqlite3-dev libxlsxwriter-dev libminizip-dev
    fonts-dejavu-core qt6-translations-l10n
)
if [ "${1:-}" = test ]; then
    packages+=(
        libgtest-dev googletest libbenchmark-dev clang-format
        xvfb xauth xdotool imagemagick dbus hyperfine sqlite3 dpkg-dev e2fsprogs
        clang libclang-rt-14-dev python3-openpyxl poppler-utils
        g++-mingw-w64-x86-64-posix wine64
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
