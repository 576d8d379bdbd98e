#!/usr/bin/env bash
# Compares two runs of scripts/bench.sh: every table row found in both, with each timed column
# as old -> new and new / old (below 1 is faster).
#   scripts/bench-compare.sh OLD-TABLES NEW-TABLES
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OLD-TABLES NEW-TABLES" >&2; exit 2; }
awk '
    # The title of a table names it; the line of column names under it does not.
    /^[A-Za-z]/ && !/^Fract/ && !/^kind / { heading = $0; next }
    /^Fract/ {
        key = substr(heading, 1, 24) " | " $1 " " $2
        if (FNR == NR) { old[key] = $0; next }
        if (!(key in old)) next
        split(old[key], before)
        line = sprintf("%-40s", key)
        for (i = 3; i <= NF; ++i) {
            if ($i ~ /^[0-9]+\.[0-9]+$/ && before[i] ~ /^[0-9]+\.[0-9]+$/ && before[i] > 0)
                line = line sprintf("  %s -> %s (%.2f)", before[i], $i, $i / before[i])
        }
        print line
    }' "$1" "$2"
