#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them. Prints the tables at the end:
# exact and bounded drawing of every kind across depths, and the cost of a key press in a window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORVELIN_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh" -DTORVELIN_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$build/bench/draw_bench" --benchmark_color=false "$@"
"$build/bench/view_bench" --benchmark_color=false "$@"
