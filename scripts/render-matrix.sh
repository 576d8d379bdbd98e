#!/usr/bin/env bash
# Renders a matrix of pictures with a torvelin-render binary and prints one line per picture:
# its case and the SHA-256 of its picture file (or the renderer's exit status). Two binaries that
# draw alike print the same lines, so a change that must not move a pixel is checked with
#   scripts/render-matrix.sh OLD/torvelin-render > before.txt
#   scripts/render-matrix.sh NEW/torvelin-render > after.txt
#   diff before.txt after.txt
# The matrix:
#   - every kind x 3 lines x 2 sizes x 4 views x 4 depths, bounded and exact;
#   - every gallery figure x 2 sizes x 4 views x 4 depths, bounded and exact;
#   - every kind and figure on its own line x 4 views x 4 depths, bounded, coloured by level,
#     along the path and with smooth edges.
# The pictures are drawn on every core at once; the lines come out in the matrix's order.
set -euo pipefail
render="${1:?usage: render-matrix.sh TORVELIN-RENDER}"
render="$(cd "$(dirname "$render")" && pwd)/$(basename "$render")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mapfile -t kinds < <("$render" --help 2>&1 | grep -o 'Fract[0-9]*' | awk '!seen[$0]++')
mapfile -t presets < <("$render" --list-presets)
lines=(default 0,0,500,0 37,-20,311,143)
sizes=(620x400 333x517)
views=(none 2,100,50 1000,137.25,12.5 0.37,-40,90)
styles=("--colour level" "--colour path:magma" "--smooth")

# One case a line: its name, then the renderer's arguments.
cases() {
    local kind preset line size view mode depth style
    for kind in "${kinds[@]}"; do
        for line in "${lines[@]}"; do
            for size in "${sizes[@]}"; do
                for view in "${views[@]}"; do
                    for mode in bounded exact; do
                        depths=(0 2 5 8)
                        [ "$mode" = exact ] && depths=(0 1 3 5)
                        for depth in "${depths[@]}"; do
                            args="--kind $kind --depth $depth --size $size"
                            [ "$line" != default ] && args+=" --line $line"
                            [ "$view" != none ] && args+=" --zoom $view"
                            [ "$mode" = exact ] && args+=" --exact"
                            echo "$kind $line $size $view $mode $depth|$args"
                        done
                    done
                done
            done
        done
    done
    for preset in "${presets[@]}"; do
        for size in "${sizes[@]}"; do
            for view in "${views[@]}"; do
                for mode in bounded exact; do
                    depths=(0 3 6 12)
                    [ "$mode" = exact ] && depths=(0 1 3 5)
                    for depth in "${depths[@]}"; do
                        args="--preset $preset --depth $depth --size $size"
                        [ "$view" != none ] && args+=" --zoom $view"
                        [ "$mode" = exact ] && args+=" --exact"
                        echo "$preset $size $view $mode $depth|$args"
                    done
                done
            done
        done
    done
    for kind in "${kinds[@]}" "${presets[@]}"; do
        for view in "${views[@]}"; do
            for style in "${styles[@]}"; do
                for depth in 0 2 5 8; do
                    case "$kind" in Fract*) args="--kind $kind" ;; *) args="--preset $kind" ;; esac
                    args+=" --depth $depth $style"
                    [ "$view" != none ] && args+=" --zoom $view"
                    echo "$kind $view ${style// /=} $depth|$args"
                done
            done
        done
    done
}

# Renders case number $1 (a line "name|arguments") and prints "number name sum".
one() {
    local number="$1" line="$2"
    local name="${line%%|*}" args="${line#*|}"
    local out="$work/$number.png" status=0 sum
    # shellcheck disable=SC2086
    "$render" $args --budget 20000000 -o "$out" 2>/dev/null || status=$?
    if [ "$status" -eq 0 ]; then
        sum=$(sha256sum "$out" | cut -d' ' -f1)
    else
        sum="exit-$status"
    fi
    rm -f "$out"
    echo "$number $name $sum"
}
export -f one
export render work

cases | nl -ba -nln -w1 -s'|' | while IFS='|' read -r number name args; do
    printf '%s\0%s|%s\0' "$number" "$name" "$args"
done | xargs -0 -n2 -P "$(nproc)" bash -c 'one "$0" "$1"' | sort -n | cut -d' ' -f2-
