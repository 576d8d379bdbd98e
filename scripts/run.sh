#!/usr/bin/env bash
# Installs what is missing, builds, and starts Torvelin.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORVELIN_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
sample="$build/sample.png"
"$build/cli/torvelin-render" --kind Fract2 --depth 5 -o "$sample"
echo "Rendered a Sierpinski triangle at depth 5 to $sample"
