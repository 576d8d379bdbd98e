#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORVELIN_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh" -DTORVELIN_BUILD_TESTS=ON
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
