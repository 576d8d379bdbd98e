#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in a build folder of their own (the program's
# build is left as it was) and runs them. Prints the machine, the date and the commit, then the
# tables, and keeps the tables in the benchmarks' folder to compare with a later run:
#   scripts/bench.sh [--docs] [benchmark options...]
#   scripts/bench-compare.sh OLD-TABLES NEW-TABLES
# With --docs the tables also replace those of docs/BENCHMARKS.md (between its two markers).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

docs=false
if [ "${1:-}" = "--docs" ]; then
    docs=true
    shift
fi
bench_build="$build/benchmarks"
ensure_packages "${build_packages[@]}" "${bench_packages[@]}"
configure_and_build "$bench_build" all -DTORVELIN_BUILD_BENCHMARKS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
tables="$bench_build/tables-$(date -u +%Y%m%dT%H%M%SZ)-$commit.txt"
{
    echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
    echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
} | tee "$tables"
for program in draw_bench view_bench zoom_bench measure_bench; do
    "$bench_build/bench/$program" --benchmark_color=false "$@" |
        awk '/^$/ { tables = 1 } tables' | tee -a "$tables"
done
echo
echo "Tables kept in $tables"
if $docs; then
    page="$root/docs/BENCHMARKS.md"
    {
        sed '/^<!-- tables -->$/q' "$page"
        echo '```'
        cat "$tables"
        echo '```'
        sed -n '/^<!-- end of tables -->$/,$p' "$page"
    } > "$page.new"
    mv "$page.new" "$page"
    echo "Tables written into $page"
fi
