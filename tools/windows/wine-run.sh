#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh Wine prefix of its own, removed
# afterwards, and exits with the program's status. The cross-built tests run
# through it (the Windows build's CMAKE_CROSSCOMPILING_EMULATOR).
#
#   wine-run.sh [--headless] PROGRAM.exe [ARGS...]
#   wine-run.sh --make-template DIR
#
# --headless   hides the X display from Wine (the window tests draw on Qt's
#              offscreen platform and need none).
# --make-template DIR  initialises a new prefix in DIR (replacing what is
#              there); with VELISTRA_WINE_TEMPLATE=DIR later runs start from a
#              copy of it instead of a wineboot of their own, which is faster.
# VELISTRA_WINE_KEEP=1 keeps the prefix and prints where it is.
# VELISTRA_WINE_GRAPHICS=null runs Wine with no display at all (below).
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
# Nothing here needs Mono or Gecko: do not offer to install them. Nor may
# Wine turn Start menu entries into menu entries of this machine's desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

here=$(cd "$(dirname "$0")" && pwd)

# A new prefix, with the fonts and font replacements that give text Windows'
# widths (wine-fonts.list, wine-fonts.reg).
init_prefix() {
    mkdir -p "$1/drive_c/windows/Fonts"
    local font
    while read -r font; do
        case $font in '#'* | '') continue ;; esac
        [ -f "$font" ] || { echo "wine-run: $font is missing (tools/debian-packages.txt)" >&2; exit 1; }
        ln -sf "$font" "$1/drive_c/windows/Fonts/"
    done <"$here/wine-fonts.list"
    WINEPREFIX=$1 wineboot -i >/dev/null 2>&1
    WINEPREFIX=$1 wine regedit /S "Z:${here//\//\\}/wine-fonts.reg" >/dev/null 2>&1
    WINEPREFIX=$1 wineserver -w
    grep -q '^\[Software\\\\Wine\\\\Fonts\\\\Replacements\]' "$1/user.reg" || {
        echo "wine-run: the font replacements did not reach $1/user.reg" >&2
        exit 1
    }
}

if [ "${1:-}" = --make-template ]; then
    dir=$2
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    tmp=$(mktemp -d "$dir.XXXXXX")
    DISPLAY='' init_prefix "$tmp"
    mv "$tmp" "$dir"
    echo "Wine prefix template ready in $dir"
    exit 0
fi

if [ "${1:-}" = --headless ]; then
    unset DISPLAY WAYLAND_DISPLAY
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--headless] PROGRAM.exe [ARGS...]" >&2; exit 2; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/velistra-wine.XXXXXX")
cleanup() {
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    if [ "${VELISTRA_WINE_KEEP:-}" = 1 ]; then
        echo "Wine prefix kept in $prefix" >&2
    else
        rm -rf "$prefix"
    fi
}
trap cleanup EXIT

template=${VELISTRA_WINE_TEMPLATE:-}
if [ -n "$template" ] && [ -f "$template/system.reg" ]; then
    # Wine's own files are shared with the template (hard links: nothing
    # rewrites them in place); the registry and everything written later are
    # the prefix's own.
    cp -al "$template/." "$prefix/"
    for hive in "$prefix"/*.reg; do
        cp --remove-destination "$template/$(basename "$hive")" "$hive"
    done
else
    init_prefix "$prefix"
fi

# Qt on Windows sends its messages (and Qt Test its results) to the debugger
# when the program has no console window of its own, as under Wine.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Wine hands a program none of the QT_* variables of its caller (Qt's own
# settings of the Linux side must not reach a Windows Qt). Those given here
# are meant for the program: they go into the prefix's user environment.
qt_variables=$(compgen -e | grep '^QT_' || true)
if [ -n "$qt_variables" ]; then
    entries=$(for name in $qt_variables; do
        value=${!name//\\/\\\\}
        printf '"%s"="%s"\n' "$name" "${value//\"/\\\"}"
    done)
    ENTRIES=$entries awk '
        { print }
        /^\[Environment\] / { section = 1; next }
        section && /^#time=/ { print ENVIRON["ENTRIES"]; section = 0 }
    ' "$prefix/user.reg" >"$prefix/user.reg.new"
    mv "$prefix/user.reg.new" "$prefix/user.reg"
fi

# VELISTRA_WINE_GRAPHICS=null: Wine's graphics driver without a display,
# under which Qt's windows platform runs with no X server, its text drawn and
# measured with the fonts Wine gives a Windows program.
if [ -n "${VELISTRA_WINE_GRAPHICS:-}" ]; then
    printf '\n[Software\\\\Wine\\\\Drivers] 0\n"Graphics"="%s"\n' "$VELISTRA_WINE_GRAPHICS" >>"$prefix/user.reg"
fi

export WINEPREFIX=$prefix
# In the background and waited for, so that a test timeout's signal ends the
# program and its prefix at once (the EXIT trap stops the prefix's server).
trap 'exit 143' TERM
trap 'exit 130' INT
wine "$@" &
status=0
wait $! || status=$?
wineserver -w
exit "$status"
