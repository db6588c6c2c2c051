#!/usr/bin/env bash
# Builds Velistra twice, from two clones of the same commit in two folders of
# different names, and compares what the builds ship byte for byte: the
# Windows program Velistra.exe, its installer and zip, and the Debian package.
# Exits 0 when every pair is identical; otherwise names the files that differ
# and how many bytes, and exits 1.
#
#   tools/reproducible-build.sh [COMMIT]     (default HEAD; needs Qt for Windows,
#                                            tools/windows/build-qt.sh, cached)
# VELISTRA_REPRODUCE_DIR keeps the two clones there instead of in a temporary folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/.." && pwd)
commit=$(git -C "$source_root" rev-parse "${1:-HEAD}")
qt=$("$here/windows/build-qt.sh" | tail -n 1)

say() { printf '==> %s\n' "$*" >&2; }
# The Debian package names a maintainer; the caller's when set.
export DEBFULLNAME=${DEBFULLNAME:-Velistra reproducibility check}
export DEBEMAIL=${DEBEMAIL:-reproduce@velistra.test}

work=${VELISTRA_REPRODUCE_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/velistra-reproduce.XXXXXX")}
if [ -z "${VELISTRA_REPRODUCE_DIR:-}" ]; then
    trap 'rm -rf "$work"' EXIT
fi
# Two places that share nothing in their names but the last part.
clones=("$work/first/velistra" "$work/second-place/elsewhere/velistra")

build() {
    local clone=$1 log=$1.log
    rm -rf "$clone"
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-checkout "$source_root" "$clone"
    git -C "$clone" checkout -q "$commit"
    say "building $commit in $clone (log: $log)"
    (
        cd "$clone"
        cmake --preset windows -DVELISTRA_WINDOWS_QT_DIR="$qt" -DBUILD_TESTING=OFF
        cmake --build --preset windows
        (cd build/windows && cpack)
        cmake --preset default -DBUILD_TESTING=OFF
        cmake --build --preset default
        (cd build/default && cpack -G DEB)
    ) >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        say "the build in $clone failed; the whole log is $log"
        exit 1
    }
}

for clone in "${clones[@]}"; do
    build "$clone"
done

shipped() {
    (cd "$1" && ls build/windows/Velistra.exe build/windows/Velistra-*-win64.exe \
        build/windows/Velistra-*-win64.zip build/default/*.deb)
}
mapfile -t files < <(shipped "${clones[0]}")
[ "${#files[@]}" -eq 4 ] || { say "expected 4 shipped files, found: ${files[*]}"; exit 1; }
[ "$(shipped "${clones[1]}")" = "$(printf '%s\n' "${files[@]}")" ] ||
    { say "the two builds ship files of different names"; exit 1; }

differ=0
for file in "${files[@]}"; do
    a=${clones[0]}/$file b=${clones[1]}/$file
    size=$(stat -c %s "$a")
    if cmp -s "$a" "$b"; then
        printf 'same     %-40s %9d bytes  sha256 %s\n' "$(basename "$file")" "$size" \
            "$(sha256sum "$a" | cut -c1-16)"
    else
        count=$( (cmp -l "$a" "$b" 2>/dev/null || true) | wc -l)
        first=$( (cmp "$a" "$b" 2>&1 || true) | sed -n 's/.* byte \([0-9]*\).*/\1/p')
        printf 'DIFFERS  %-40s %9d bytes  %s bytes differ, the first at offset %s\n' \
            "$(basename "$file")" "$size" "$count" "$((first - 1))"
        differ=1
    fi
done
exit "$differ"
