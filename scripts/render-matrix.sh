#!/usr/bin/env bash
# Renders a matrix of pictures with a torvelin-render binary and prints one line per picture:
# its case and the SHA-256 of its pixels file (or the renderer's exit status). Two binaries that
# draw alike print the same lines, so a change that must not move a pixel is checked with
#   scripts/render-matrix.sh OLD/torvelin-render > before.txt
#   scripts/render-matrix.sh NEW/torvelin-render > after.txt
#   diff before.txt after.txt
# The matrix: the 8 kinds x 3 lines x 2 sizes x 4 depths x 4 views, bounded and exact (1,536).
set -euo pipefail
render="${1:?usage: render-matrix.sh TORVELIN-RENDER}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

kinds=(Fract2 Fract5 Fract7 Fract8 Fract9 Fract10 Fract11 Fract12)
lines=(default 0,0,500,0 37,-20,311,143)
sizes=(620x400 333x517)
views=(none 2,100,50 1000,137.25,12.5 0.37,-40,90)
for kind in "${kinds[@]}"; do
    for line in "${lines[@]}"; do
        for size in "${sizes[@]}"; do
            for view in "${views[@]}"; do
                for mode in bounded exact; do
                    depths=(0 2 5 8)
                    [ "$mode" = exact ] && depths=(0 1 3 5)
                    for depth in "${depths[@]}"; do
                        args=(--kind "$kind" --depth "$depth" --size "$size" --budget 20000000)
                        [ "$line" != default ] && args+=(--line "$line")
                        [ "$view" != none ] && args+=(--zoom "$view")
                        [ "$mode" = exact ] && args+=(--exact)
                        out="$work/p.png"
                        rm -f "$out"
                        status=0
                        "$render" "${args[@]}" -o "$out" 2>/dev/null || status=$?
                        if [ "$status" -eq 0 ]; then
                            sum=$(sha256sum "$out" | cut -d' ' -f1)
                        else
                            sum="exit-$status"
                        fi
                        echo "$kind $line $size $view $mode $depth $sum"
                    done
                done
            done
        done
    done
done
