#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for its share of SECONDS
# (default 60), on every core. Each target starts from its seed corpus in fuzz/ and keeps what
# it learns in a working corpus under the build folder, so longer runs go on from there.
# An input that fails is kept next to the build and named in the failure message.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-60}"
fuzz_build="$build/fuzzing"
ensure_packages "${build_packages[@]}" clang libclang-rt-14-dev
CXX=clang++ configure_and_build "$fuzz_build" all -DTORVELIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

# target name, seed corpus
targets=("draw_fuzz fuzz/corpus" "document_fuzz fuzz/document_corpus")
share=$((seconds / ${#targets[@]}))
((share > 0)) || share=1

for entry in "${targets[@]}"; do
    read -r target seeds <<<"$entry"
    work="$fuzz_build/work/$target"
    findings="$fuzz_build/findings/$target"
    mkdir -p "$work" "$findings"
    cp -n "$root/$seeds"/* "$work"/
    echo "-- $target for $share s on $jobs cores (working corpus: $work)"
    status=0
    (cd "$findings" &&
        "$fuzz_build/fuzz/$target" "$work" -fork="$jobs" -max_total_time="$share" -timeout=10 \
            -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1) || status=$?
    if ((status != 0)); then
        echo "FAILED: $target found an input that fails; it is kept in $findings:" >&2
        ls -1 "$findings" >&2
        echo "Add it to $seeds/ with a name that says what it caught, and fix the fault." >&2
        exit "$status"
    fi
    echo "$target found nothing."
done
