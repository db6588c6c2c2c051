#!/usr/bin/env bash
# Sets up a Debian 12 machine for Velistra, then builds it.
#   ./build.sh run    install what is missing, build, start Velistra
#   ./build.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

say() { printf '==> %s\n' "$*"; }

install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -E '^\s*(#|$)' tools/debian-packages.txt)
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "all ${#wanted[@]} Debian packages are installed"
        return
    fi
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    say "installing ${#missing[@]} missing Debian packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

build() {
    local preset=$1
    say "configuring and building (preset $preset)"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
}

case "${1:-}" in
    run)
        install_packages
        build default
        say "starting Velistra"
        exec build/default/ui/velistra
        ;;
    test)
        install_packages
        build default
        say "running every test (preset default)"
        ctest --preset default --output-on-failure
        build sanitize
        say "running the unit tests under AddressSanitizer and UBSan (preset sanitize)"
        ctest --preset sanitize --output-on-failure
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
