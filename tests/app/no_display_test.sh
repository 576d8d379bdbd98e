#!/usr/bin/env bash
# The program with no display, or a display that cannot be opened: one line on standard error
# and exit status 1, never Qt's abort.
#   no_display_test.sh PATH-TO-TORVELIN
set -uo pipefail
program="$1"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
failures=0

check() {
    local name="$1"
    shift
    local err status
    err="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
               "$@" "$program" 2>&1 >/dev/null)"
    status=$?
    if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] ||
       [[ "$err" != torvelin:* ]]; then
        echo "FAILED $name: status $status, standard error:"
        printf '%s\n' "$err"
        failures=$((failures + 1))
    else
        echo "ok $name: $err"
    fi
}

check "no display"
check "stale X display" DISPLAY=:4711
check "Wayland socket without a compositor" WAYLAND_DISPLAY=no-compositor-4711
check "neither opens" DISPLAY=:4711 WAYLAND_DISPLAY=no-compositor-4711
exit $((failures > 0))
