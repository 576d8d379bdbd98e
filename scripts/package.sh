#!/usr/bin/env bash
# Builds the Debian package of the program into the build folder's package/ and prints its path.
# With --check it also checks what the package holds: both programs stripped, the desktop entry
# and the AppStream metadata valid, runtime dependencies declared and no build package among them.
#   scripts/package.sh [--check]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${build_packages[@]}" dpkg-dev file appstream desktop-file-utils
configure_and_build "$build" torvelin > /dev/null
cmake --build "$build" --target torvelin-render -j"$jobs" > /dev/null
out="$build/package"
mkdir -p "$out"
rm -f "$out"/torvelin_*.deb
(cd "$build" && cpack -G DEB -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/torvelin_*.deb)"
echo "$deb"

[ "${1:-}" = "--check" ] || exit 0
unpacked="$out/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
fail() { echo "FAILED: $deb: $*" >&2; exit 1; }
for program in torvelin torvelin-render; do
    [ -x "$unpacked/usr/bin/$program" ] || fail "no /usr/bin/$program"
    file "$unpacked/usr/bin/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
[ -f "$unpacked/usr/share/icons/hicolor/scalable/apps/torvelin.svg" ] || fail "no icon"
desktop-file-validate "$unpacked/usr/share/applications/org.torvelin.Torvelin.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net \
    "$unpacked/usr/share/metainfo/org.torvelin.Torvelin.metainfo.xml" > /dev/null ||
    fail "the AppStream metadata is not valid"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends does not name Qt's libraries: $depends"
[[ "$depends" != *-dev* ]] || fail "Depends names a build package: $depends"
echo "The package holds both programs stripped, a valid desktop entry and metadata; Depends: $depends"
