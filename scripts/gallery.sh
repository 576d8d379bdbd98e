#!/usr/bin/env bash
# Renders the README's gallery: every kind with torvelin-render, into docs/gallery/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
render="${TORVELIN_BUILD_DIR:-$root/build}/cli/torvelin-render"
out="$root/docs/gallery"
mkdir -p "$out"

# file, kind, depth, line
while read -r file kind depth line; do
    "$render" --kind "$kind" --depth "$depth" --line "$line" --size 620x400 -o "$out/$file.png"
    echo "$out/$file.png"
done <<'LIST'
sierpinski-triangle Fract2 5 50,0,500,0
box-carpet Fract5 3 100,0,460,0
sierpinski-curve Fract7 5 50,0,550,0
koch-curve Fract8 4 50,50,550,50
koch-snowflake Fract9 3 150,30,450,30
cantor-dust Fract10 4 50,100,550,100
cantor-bars Fract11 3 50,0,550,0
pythagoras-tree Fract12 7 250,0,330,0
LIST
