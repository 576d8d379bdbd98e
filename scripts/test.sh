#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the whole suite through CTest, in the normal build (which compiles the benchmarks too, so
#      that they keep up with the code; scripts/bench.sh runs them);
#   2. the committed gallery against what the renderer draws now;
#   3. the Debian package: built, and its contents checked;
#   4. the whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer; any
#      report, a leak included, fails it;
#   5. the fuzz targets for a bounded time (clang and libFuzzer).
# TORVELIN_FUZZ_SECONDS sets how long the fuzzers run together (default 60).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"

echo "== Plain build and tests"
configure_and_build "$build" all -DTORVELIN_BUILD_TESTS=ON -DTORVELIN_BUILD_BENCHMARKS=ON
ctest --test-dir "$build" --output-on-failure -j"$jobs"

echo "== Gallery"
"$root/scripts/gallery.sh" --check

echo "== Debian package"
"$root/scripts/package.sh" --check

echo "== Sanitized build and tests"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
configure_and_build "$build/sanitized" all -DTORVELIN_SANITIZE=ON -DTORVELIN_BUILD_TESTS=ON
ctest --test-dir "$build/sanitized" --output-on-failure -j"$jobs"

echo "== Fuzzing"
"$root/scripts/fuzz.sh" "${TORVELIN_FUZZ_SECONDS:-60}"
