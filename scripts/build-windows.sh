#!/usr/bin/env bash
# Cross-builds leakcalc.exe for 64-bit Windows with MinGW-w64 into build-windows/ and packs
# build-windows/leakcalc-VERSION-windows-x64.zip: the program (statically linked: nothing to install
# beside it) and the README's leakcalc section as leakcalc.txt with Windows line ends.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v x86_64-w64-mingw32-g++-posix >/dev/null || {
    echo "build-windows: MinGW-w64 is missing (scripts/setup.sh test installs it)" >&2
    exit 1
}
build=build-windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" --target leakcalc

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=leakcalc-$version-windows-x64
stage=$build/$name
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/leakcalc.exe" "$build/leakcalc.exe"
# The section from its heading to the next one, as Notepad and every Windows editor read it.
{
    echo "leakcalc $version for Windows (64-bit)"
    awk '/^## / { inside = ($0 == "## leakcalc") } inside' README.md | tail -n +2
} | sed 's/$/\r/' >"$stage/leakcalc.txt"
(cd "$build" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$build/$name.zip"
