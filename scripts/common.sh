# Shared by the project's scripts: where builds go, installing what is missing, building.
# Sourced, not run.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Every build folder lives under this one: the program's build itself, and beside its own
# folders the sanitized build, the fuzzing build, the benchmarks' build and the package.
build="${TORVELIN_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

# What the program needs to build and run.
build_packages=(cmake make g++ pkg-config
                qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev qt6-wayland
                libxkbcommon-dev libpng-dev
                libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev
                fonts-dejavu-core)
# What the tests add: GoogleTest, clang for the fuzzers, the packaging checks, and the tools
# that read our PNG, SVG and PDF files the way other programs do, libvips joining a poster's tiles, and ffprobe
# reading our films.
test_packages=(libgtest-dev libgmock-dev clang libclang-rt-14-dev python3 git
               dpkg-dev file appstream desktop-file-utils poppler-utils librsvg2-bin
               libvips-tools ffmpeg)
bench_packages=(libbenchmark-dev)

# Installs the packages that dpkg does not list as installed; asks for nothing when none is
# missing. Waits for the package lock rather than failing when another program holds it.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get "${wait[@]}" install -y -qq "${missing[@]}"
}

# configure_and_build DIR TARGET [cmake configure arguments...]; TARGET "all" builds everything.
configure_and_build() {
    local dir="$1" target="$2"
    shift 2
    cmake -S "$root" -B "$dir" "$@"
    cmake --build "$dir" --target "$target" -j"$jobs"
}
