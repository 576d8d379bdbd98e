#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the whole suite through CTest, in the normal build (build/);
#   2. the whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/); any report, a leak included, fails it;
#   3. the fuzz target of the drawing for a bounded time (build-fuzz/, clang and libFuzzer).
# TORVELIN_FUZZ_SECONDS sets how long the fuzzer runs (default 60).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORVELIN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

echo "== Plain build and tests"
"$root/scripts/setup.sh" -DTORVELIN_BUILD_TESTS=ON
ctest --test-dir "$build" --output-on-failure -j"$jobs"

echo "== Sanitized build and tests"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake -S "$root" -B "$root/build-asan" -DTORVELIN_SANITIZE=ON -DTORVELIN_BUILD_TESTS=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-asan" -j"$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

echo "== Fuzzing the drawing for ${TORVELIN_FUZZ_SECONDS:-60} s"
CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DTORVELIN_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-fuzz" -j"$jobs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root"/fuzz/corpus/* "$work"/
"$root/build-fuzz/fuzz/draw_fuzz" "$work" -max_total_time="${TORVELIN_FUZZ_SECONDS:-60}" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1
echo "Fuzzing found nothing."
