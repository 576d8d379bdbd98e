#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it. Without a display it says so at
# once and builds only the command-line renderer, which needs none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "torvelin: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset);" \
         "drawing needs none: $build/cli/torvelin-render --kind Fract2 -o triangle.png" >&2
    configure_and_build "$build" torvelin-render > /dev/null
    exit 1
fi
configure_and_build "$build" torvelin
exec "$build/app/torvelin" "$@"
