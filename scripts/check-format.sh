#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it; names the files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/kalvor-format.log; then
    grep -o '^[^:]*\.\(cpp\|h\)' /tmp/kalvor-format.log | sort -u | sed 's/^/not formatted: /' >&2
    echo "format with: clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi
