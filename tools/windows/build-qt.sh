#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (static, with a static C++ run-time) from
# Debian's own qt6-base source, at exactly the version of the installed
# qt6-base-dev so that the machine's moc, rcc and uic (QT_HOST_PATH=/usr) fit
# it. The result is cached, keyed by source version and configure options:
#
#   ${VELISTRA_CACHE_DIR:-~/.cache/velistra}/qt6-windows-<version>-<hash>/
#
# A prefix counts as finished only with its stamp file inside: the build runs
# in a temporary folder beside it and is moved into place when complete, so an
# interrupted build is never taken for a finished one. A second run does no
# Qt work. Prints the prefix as its last line of output.
#
#   tools/windows/build-qt.sh            build if needed, print the prefix
#   tools/windows/build-qt.sh --prefix   print the prefix it would use, build nothing
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
toolchain="$source_root/cmake/mingw-w64-x86_64.cmake"

say() { printf '==> %s\n' "$*" >&2; }
fail() { printf 'build-qt: %s\n' "$*" >&2; exit 1; }

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    fail "qt6-base-dev is not installed (tools/debian-packages.txt lists it)"
[ -n "$version" ] || fail "qt6-base-dev is not installed"

# What Velistra and its Windows tests use, and nothing else. Changing a line
# here changes the cache key, so a new set of options builds a new Qt.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # The packaged source has no wintab header.
    -DFEATURE_tabletevent=OFF
    # No OpenGL: with it off the windows plug-in only builds without dynamicgl.
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    # Text through GDI, as the windows plug-in does by default: no DirectWrite
    # font engine (which needs Direct2D) and no direct2d platform plug-in.
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_testlib=ON
    -DFEATURE_widgets=ON
    # Pictures: PNG is built into Qt Gui; GIF (the splash) and ICO as plug-ins.
    -DFEATURE_png=ON
    -DFEATURE_gif=ON
    -DFEATURE_ico=ON
    -DFEATURE_jpeg=OFF
    # Everything Qt needs from its own bundled copies, none from the machine.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    # The offscreen platform (the window tests, under Wine too) draws text
    # with FreeType.
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    # Kept: the windows platform plug-in, the native styles (and Fusion, the
    # offscreen tests' style), accessibility, PNG, GIF, ICO, XPM (the styles'
    # own pictures), message boxes and menus, and the input dialog, whose
    # header the native style takes in. Off: every other widget, dialog and
    # service the program and its tests never use.
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_tablewidget=OFF
    -DFEATURE_fscompleter=OFF
    -DFEATURE_completer=OFF
    -DFEATURE_filesystemmodel=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_mimetype=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_systemtrayicon=OFF
    # No style sheets: the program sets none (Qt's -stylesheet option then has
    # no effect on Windows).
    -DFEATURE_style_stylesheet=OFF
    # Compiled for size: the program draws a few fixed windows.
    -DFEATURE_optimize_size=ON
    # Every function and datum in a section of its own, so that the program's
    # link (--gc-sections) keeps only what it reaches; and the build folder
    # mapped out of the file names that end up in the program.
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -ffile-prefix-map=@WORK@/src=qtbase"
    "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections -ffile-prefix-map=@WORK@/src=qtbase"
)

cache=${VELISTRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velistra}
# The key: the options, and the compilers with their versions.
compilers=$(grep -E '^set\(CMAKE_(C|CXX|RC)_COMPILER ' "$toolchain")
compiler_version=$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1 || true)
key=$(printf '%s\n' "${options[@]}" "$compilers" "$compiler_version" | sha256sum | cut -c1-12)
name="qt6-windows-$version-$key"
prefix="$cache/$name"
stamp="$prefix/velistra-qt.stamp"
logs="$cache/logs/$name"

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi

if [ -f "$stamp" ]; then
    say "Qt for Windows $version is cached in $prefix"
    echo "$prefix"
    exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix cmake ninja apt-get dpkg-source perl; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/debian-packages.txt lists its package)"
done

mkdir -p "$cache" "$logs"
# One Qt build at a time on this machine; a second caller waits, then finds it.
exec 9>"$cache/.qt-build.lock"
if ! flock -n 9; then
    say "another Qt build runs; waiting for it (lock $cache/.qt-build.lock)"
    flock 9
fi
if [ -f "$stamp" ]; then
    say "Qt for Windows $version is cached in $prefix"
    echo "$prefix"
    exit 0
fi

# Leftovers of an interrupted build; nothing else holds the lock now.
rm -rf "$cache"/.work-qt6-windows-*
work=$(mktemp -d "$cache/.work-$name.XXXXXX")
jobs=$(nproc)

# step NAME LOG COMMAND...: runs one step with its output in LOG.
step() {
    local what=$1 log=$2
    shift 2
    say "$what (log: $log)"
    local start=$SECONDS
    if ! "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2 || true
        fail "failed: $what; the whole log is $log"
    fi
    say "  done in $((SECONDS - start)) s"
}

say "building Qt $version for Windows (static) into $prefix; logs in $logs"

# A private apt configuration with deb-src twins of the machine's own Debian
# sources; /etc/apt is only read.
apt_dir="$cache/apt"
write_sources() {
    rm -rf "$apt_dir/sources.list.d"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" >>"$apt_dir/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Every enabled stanza whose types include deb, as the same stanza of
        # type deb-src.
        awk '
            function flush() {
                if (stanza != "" && has_deb && !disabled) printf "Types: deb-src\n%s\n", stanza
                stanza = ""; has_deb = 0; disabled = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) has_deb = 1; next }
            /^Enabled:[[:space:]]*[Nn]o/ { disabled = 1 }
            { stanza = stanza $0 "\n" }
            END { flush() }
        ' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
}
apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
    -o APT::Sandbox::User="$(id -un)"
)
step "deriving deb-src entries from the machine's apt sources into $apt_dir" \
    "$logs/1-sources.log" write_sources
step "reading the Debian source index (apt-get update, private lists)" \
    "$logs/2-update.log" apt-get "${apt_options[@]}" update

mkdir -p "$work/download"
step "downloading the source package qt6-base=$version" "$logs/3-download.log" \
    bash -c 'cd "$1" && shift && apt-get "$@" source --download-only "qt6-base=$0"' \
    "$version" "$work/download" "${apt_options[@]}"
dsc=$(ls "$work"/download/qt6-base_*.dsc)
step "unpacking it with Debian's patches applied (dpkg-source -x)" "$logs/4-unpack.log" \
    dpkg-source -x "$dsc" "$work/src"
rm -rf "$work/download"

step "configuring Qt for x86_64-w64-mingw32 ($jobs jobs later)" "$logs/5-configure.log" \
    cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]//@WORK@/$work}"
step "building Qt with $jobs jobs (some 3 min on 15 cores, 13 min on 2)" "$logs/6-build.log" \
    cmake --build "$work/build" --parallel "$jobs"
# Staged below the work folder, so that the prefix appears only when complete.
step "installing Qt into a staging folder" "$logs/7-install.log" \
    env DESTDIR="$work/stage" cmake --install "$work/build"
staged="$work/stage$prefix"

{
    echo "qt6-base $version for x86_64-w64-mingw32, static"
    echo "key $key"
    printf '%s\n' "${options[@]}"
} >"$staged/velistra-qt.stamp"
rm -rf "$prefix"
mv "$staged" "$prefix"
rm -rf "$work"
say "Qt for Windows is ready in $prefix"
echo "$prefix"
