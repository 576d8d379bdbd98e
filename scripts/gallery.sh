#!/usr/bin/env bash
# Renders the README's gallery with torvelin-render into docs/gallery/, each kind on the line
# the renderer uses by default. With --check it renders into a scratch folder instead and fails
# when a committed picture differs from what the renderer draws now.
#   scripts/gallery.sh [--check]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

render="$build/cli/torvelin-render"
gallery="$root/docs/gallery"
out="$gallery"
check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    out="$build/gallery-check"
fi
if [ ! -x "$render" ]; then
    echo "gallery: $render is not built; run ./scripts/test.sh or build torvelin-render" >&2
    exit 1
fi
mkdir -p "$out"

stale=()
# file, kind, depth
while read -r file kind depth; do
    "$render" --kind "$kind" --depth "$depth" --size 620x400 -o "$out/$file.png"
    if $check && ! cmp -s "$out/$file.png" "$gallery/$file.png"; then
        stale+=("$file.png")
    fi
done <<'LIST'
sierpinski-triangle Fract2 5
box-carpet Fract5 3
sierpinski-curve Fract7 5
koch-curve Fract8 4
koch-snowflake Fract9 3
cantor-dust Fract10 4
cantor-bars Fract11 3
pythagoras-tree Fract12 7
quadratic-koch Fract13 3
grid-carpet Fract14 4
LIST
# And every figure of the gallery's documents, at its own line and depth.
while read -r preset; do
    "$render" --preset "$preset" --size 620x400 -o "$out/preset-$preset.png"
    if $check && ! cmp -s "$out/preset-$preset.png" "$gallery/preset-$preset.png"; then
        stale+=("preset-$preset.png")
    fi
done < <("$render" --list-presets)

if $check; then
    if ((${#stale[@]} > 0)); then
        echo "FAILED: the committed gallery differs from what the renderer draws now:" \
             "${stale[*]} (new pictures in $out; run ./scripts/gallery.sh to update docs/gallery/)" >&2
        exit 1
    fi
    echo "The gallery is what the renderer draws now."
else
    ls -1 "$out"/*.png
fi
