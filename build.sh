#!/usr/bin/env bash
# Sets up a Debian 12 machine for Velistra, then builds it.
#   ./build.sh run    install what is missing, build the program, start it
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh windows  install what is missing, build Velistra.exe, its
#                       installer and zip in build/windows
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

# build PRESET [TARGET]: configures and builds the preset's tree, or only
# TARGET and what it needs.
build() {
    local preset=$1 only=()
    [ $# -lt 2 ] || only=(--target "$2")
    say "configuring and building (preset $preset${2:+, target $2})"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" "${only[@]}"
}

# One step of the Windows build, its output in a log of its own.
windows_step() {
    local what=$1 log=$2
    shift 2
    say "$what (log: $log)"
    if ! "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2 || true
        say "failed: $what; the whole log is $log"
        exit 1
    fi
}

build_windows() {
    say "Windows: Qt for Windows, built once per machine and cached (tools/windows/build-qt.sh)"
    local qt
    qt=$(tools/windows/build-qt.sh | tail -n 1)
    local tree=build/windows logs=build/windows-logs
    mkdir -p "$logs"
    windows_step "Windows: configuring $tree (preset windows, Qt in $qt)" "$logs/configure.log" \
        cmake --preset windows -DVELISTRA_WINDOWS_QT_DIR="$qt"
    windows_step "Windows: building Velistra.exe and its tests" "$logs/build.log" \
        cmake --build --preset windows
    windows_step "Windows: making the installer and the zip (cpack: NSIS, ZIP)" "$logs/cpack.log" \
        bash -c 'cd "$1" && cpack' _ "$tree"
    local version
    version=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$tree/CPackConfig.cmake")
    say "Windows: made $tree/Velistra.exe, $tree/$version.exe (installer), $tree/$version.zip"
}

case "${1:-}" in
    run)
        install_packages
        # The program alone: the tests and benchmarks are built by `test`.
        build default velistra
        say "starting Velistra"
        exec build/default/velistra
        ;;
    windows)
        install_packages
        build_windows
        ;;
    test)
        install_packages
        # First the Windows build, whose tests run with the default preset's.
        build_windows
        build default
        say "running every test (preset default)"
        ctest --preset default --output-on-failure
        build sanitize
        say "running the unit tests under AddressSanitizer and UBSan (preset sanitize)"
        ctest --preset sanitize --output-on-failure
        ;;
    *)
        echo "usage: $0 run|test|windows" >&2
        exit 2
        ;;
esac
