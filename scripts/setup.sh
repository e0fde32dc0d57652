#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds. Safe to run again: on a set-up machine it only rebuilds what changed.
#
#   scripts/setup.sh            install what is missing, configure if needed, build
#   scripts/setup.sh --check    list the missing packages and stop
#   scripts/setup.sh --deps     install what is missing, do not build
#
# GEARBAY_PRESET picks the CMake preset (default, debug, asan); "default" when unset.
set -euo pipefail

GEARBAY_PACKAGES=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpugixml-dev zlib1g-dev libstb-dev
    libgles-dev libegl-dev libgles2-mesa-dev libegl-mesa0 libgl1-mesa-dri
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    python3 python3-cairo python3-numpy lame fonts-comfortaa
    xvfb xauth openjdk-17-jdk-headless
    desktop-file-utils appstream
)

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${GEARBAY_PRESET:-default}"

mode=build
case "${1:-}" in
    "") ;;
    --check) mode=check ;;
    --deps) mode=deps ;;
    -h | --help)
        sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "setup.sh: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac

missingPackages() {
    local pkg status
    for pkg in "${GEARBAY_PACKAGES[@]}"; do
        status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
        if [[ "$status" != installed ]]; then
            echo "$pkg"
        fi
    done
}

installPackages() {
    local -a apt=(apt-get)
    if [[ "$(id -u)" -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            return 1
        fi
        apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
    fi
    # Recommends stay on: the GL libraries recommend the Mesa drivers that Xvfb renders with.
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update &&
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "$@"
}

mapfile -t missing < <(missingPackages)

if [[ "$mode" == check ]]; then
    if ((${#missing[@]} == 0)); then
        echo "All ${#GEARBAY_PACKAGES[@]} packages are installed."
    else
        echo "Missing packages (${#missing[@]}):"
        printf '  %s\n' "${missing[@]}"
    fi
    exit 0
fi

if ((${#missing[@]} > 0)); then
    echo "Installing missing packages: ${missing[*]}"
    if ! installPackages "${missing[@]}"; then
        {
            echo
            echo "Could not install these Debian packages:"
            echo "  ${missing[*]}"
            echo "Install them as root, for example:"
            echo "  apt-get update && apt-get install -y ${missing[*]}"
        } >&2
        exit 1
    fi
    mapfile -t missing < <(missingPackages)
    if ((${#missing[@]} > 0)); then
        echo "Still missing after installing: ${missing[*]}" >&2
        exit 1
    fi
fi

[[ "$mode" == deps ]] && exit 0

cd "$root"
# A failed first configure leaves a cache without build.ninja; configure again then.
if [[ ! -f "build/$preset/CMakeCache.txt" || ! -f "build/$preset/build.ninja" ]]; then
    cmake --preset "$preset"
fi
cmake --build --preset "$preset"
