#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh Wine prefix of its own, removed
# afterwards, and exits with the program's status. The cross-built tests run
# through it (the Windows build's CMAKE_CROSSCOMPILING_EMULATOR), and it alone
# makes Wine prefixes: the Python tests and the benchmarks ask it for theirs.
#
#   wine-run.sh [--headless] PROGRAM.exe [ARGS...]
#   wine-run.sh --make-template
#   wine-run.sh --make-prefix DIR
#   wine-run.sh --env
#
# --headless   hides the X display from Wine (the window tests draw on Qt's
#              offscreen platform and need none).
# --make-template  makes the template prefix when it is not there yet, and
#              prints its folder. Every prefix is a copy of it.
# --make-prefix DIR  makes DIR (which must not exist) a fresh prefix, for a
#              caller that runs Wine in it itself and removes it afterwards.
# --env        prints the Wine settings below, NAME=VALUE a line, for such a
#              caller to run Wine with.
# VELISTRA_WINE_KEEP=1 keeps the prefix and prints where it is.
# VELISTRA_WINE_GRAPHICS=null runs Wine with no display at all (below).
#
# The template is made once per machine and kept in the cache,
# ${VELISTRA_CACHE_DIR:-~/.cache/velistra}/wine-template-<key>, the key made
# from what goes into it: Wine's version, wine-fonts.list, wine-fonts.reg and
# the settings below. Two runs that need it at once make it once (a lock), and
# a template is only ever seen whole (made aside, then renamed).
set -euo pipefail

# Nothing here needs Mono or Gecko: do not offer to install them. Nor may
# Wine turn Start menu entries into menu entries of this machine's desktop.
# No debug chatter either.
overrides='mscoree,mshtml=;winemenubuilder.exe=d'
debug=-all
if [ "${1:-}" = --env ]; then
    printf 'WINEDEBUG=%s\nWINEDLLOVERRIDES=%s\n' "$debug" "$overrides"
    exit 0
fi
export WINEDEBUG=${WINEDEBUG:-$debug}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$overrides}

here=$(cd "$(dirname "$0")" && pwd)
cache=${VELISTRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velistra}

# A new prefix, with the fonts and font replacements that give text Windows'
# widths (wine-fonts.list, wine-fonts.reg). Headless, with the settings above.
init_prefix() {
    mkdir -p "$1/drive_c/windows/Fonts"
    local font
    while read -r font; do
        case $font in '#'* | '') continue ;; esac
        [ -f "$font" ] || { echo "wine-run: $font is missing (tools/debian-packages.txt)" >&2; exit 1; }
        ln -sf "$font" "$1/drive_c/windows/Fonts/"
    done <"$here/wine-fonts.list"
    (
        unset DISPLAY WAYLAND_DISPLAY
        export WINEPREFIX=$1 WINEDEBUG=$debug WINEDLLOVERRIDES=$overrides
        wineboot -i >/dev/null 2>&1
        wine regedit /S "Z:${here//\//\\}/wine-fonts.reg" >/dev/null 2>&1
        wineserver -w
    )
    grep -q '^\[Software\\\\Wine\\\\Fonts\\\\Replacements\]' "$1/user.reg" || {
        echo "wine-run: the font replacements did not reach $1/user.reg" >&2
        exit 1
    }
}

need() {
    command -v "$1" >/dev/null || { echo "wine-run: $1 is not installed (tools/debian-packages.txt: wine, wine64)" >&2; exit 1; }
}

# The template's folder: its name changes with anything that goes into it.
template_dir() {
    local key
    key=$({
        wine --version 2>/dev/null
        cat "$here/wine-fonts.list" "$here/wine-fonts.reg"
        declare -f init_prefix
        echo "$debug $overrides"
    } | sha256sum | cut -c1-16)
    echo "$cache/wine-template-$key"
}

make_template() {
    local dir
    dir=$(template_dir)
    if [ ! -f "$dir/system.reg" ]; then
        mkdir -p "$cache"
        # Whoever holds the lock makes it; the others wait and find it made.
        exec 8>"$dir.lock"
        flock 8
        if [ ! -f "$dir/system.reg" ]; then
            need wineboot
            echo "wine-run: making the Wine prefix template $dir" >&2
            rm -rf "$dir".work.*
            local work
            work=$(mktemp -d "$dir.work.XXXXXX")
            init_prefix "$work" >&2
            mv "$work" "$dir"
        fi
        exec 8>&-
    fi
    echo "$dir"
}

# A fresh prefix in the new folder $1, copied from the template. Wine's own
# program files are shared with it (hard links: Wine never rewrites them in
# place); everything a program may write to, the registry hives, the .ini
# files and the rest, is the prefix's own.
new_prefix() {
    local template=$1 prefix=$2
    mkdir -p "$prefix"
    cp -al "$template/." "$prefix/" 2>/dev/null || {
        # Another file system than the cache's: a whole copy.
        rm -rf "$prefix"
        mkdir -p "$prefix"
        cp -a "$template/." "$prefix/"
        return
    }
    (cd "$template" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
        -o -iname '*.sys' -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl' \
        -o -iname '*.tlb' -o -iname '*.ds' -o -iname '*.msstyles' \) -print0) |
        while IFS= read -r -d '' file; do
            cp --remove-destination "$template/$file" "$prefix/$file"
        done
}

need wine
need wineserver

if [ "${1:-}" = --make-template ]; then
    make_template
    exit 0
fi

if [ "${1:-}" = --make-prefix ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --make-prefix DIR" >&2; exit 2; }
    [ ! -e "$2" ] || { echo "wine-run: $2 is there already" >&2; exit 2; }
    template=$(make_template)
    new_prefix "$template" "$2"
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

template=$(make_template)
new_prefix "$template" "$prefix"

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
