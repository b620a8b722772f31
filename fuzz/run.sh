#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a while.
#
#   fuzz/run.sh [SECONDS_PER_TARGET]     (default 20)
#
# The build goes to build-fuzz/ at the top of the work tree (KALVOR_FUZZ_BUILD_DIR overrides it).
# Each target runs on build-fuzz/corpus-work/<target>, which starts as a copy of the seed corpus
# in fuzz/corpus/<target> and keeps what the fuzzer adds, so that a later run starts further on;
# the seeds themselves are never touched. A crash, leak, timeout or sanitizer report fails the
# target; its input lands in build-fuzz/artifacts/ and its log in build-fuzz/logs/.
set -euo pipefail

seconds="${1:-20}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run.sh [SECONDS_PER_TARGET]" >&2
    exit 2
fi

fuzz_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$fuzz_dir")"
build="${KALVOR_FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=(fuzz_numbertext fuzz_leakcalc fuzz_calculation fuzz_batch)

echo "== configuring and building the fuzz targets in $build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKALVOR_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
}
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/corpus-work" "$build/artifacts" "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# The last value that a "stat::NAME:" line of the final statistics gives; 0 if there is none.
final_stat() {
    local value
    value="$(sed -n "s/^stat::$1: *\([0-9]*\).*/\1/p" "$2" | tail -n 1)"
    echo "${value:-0}"
}

passed=0
failed=0
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    corpus="$build/corpus-work/$name"
    log="$build/logs/$target.log"
    mkdir -p "$corpus"
    cp -f "$fuzz_dir/corpus/$name/"* "$corpus/"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$build/artifacts/$target-")
    if [ -f "$fuzz_dir/corpus/$name.dict" ]; then
        options+=(-dict="$fuzz_dir/corpus/$name.dict")
    fi

    # libFuzzer stops itself after the time; the outer limit only catches a run that hangs.
    status=0
    timeout --kill-after=10 "$((seconds + 60))" \
        "$build/fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?

    runs="$(final_stat number_of_executed_units "$log")"
    speed="$(final_stat average_exec_per_sec "$log")"
    coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    features="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    files="$(find "$corpus" -type f | wc -l)"
    figures="$runs runs, $speed/s, cov ${coverage:-?}, ft ${features:-?}, corpus $files"
    if [ "$status" -eq 0 ] && ! grep -q -e '^SUMMARY: ' -e 'ERROR: libFuzzer' "$log"; then
        passed=$((passed + 1))
        echo "$target: passed ($figures)"
    else
        failed=$((failed + 1))
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "---- $target did not stop within $((seconds + 60)) s; end of $log:"
            tail -n 20 "$log"
        else
            echo "---- $target found a problem; from $log:"
            grep -e 'check failed' -e '^    ' -e '^SUMMARY: ' -e 'ERROR: ' -e 'runtime error' \
                -e 'Test unit written' "$log" | grep -v '^    #[0-9]' | head -n 40 || true
        fi
        artifact="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
        echo "$target: FAILED (exit $status; input ${artifact:-none}; $figures)"
    fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
