#!/usr/bin/env bash
# Checks that an installed tree holds exactly the expected files, no more and
# no fewer, that the program in it is executable and every icon is a picture
# of its folder's size.
#   check_tree.sh <root> <expected-list> <bindir>/<executable>
set -euo pipefail
root=$1 expected=$2 program=$3

actual=$(cd "$root" && find . -mindepth 1 ! -type d -printf '%P\n' | LC_ALL=C sort)
wanted=$(grep -v '^$' "$expected" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    echo "the installed files differ from the expected ones (< expected, > installed):"
    diff <(echo "$wanted") <(echo "$actual") || true
    exit 1
fi

[ -x "$root/$program" ] || { echo "$program is not executable"; exit 1; }
file -b "$root/$program" | grep -q '^ELF .* executable' ||
    { echo "$program is not an ELF executable: $(file -b "$root/$program")"; exit 1; }

status=0
while IFS= read -r icon; do
    case $icon in
    */icons/hicolor/*x*/apps/*.png)
        size=${icon#*/icons/hicolor/}
        size=${size%%/*}
        got=$(file -b "$root/$icon")
        if ! grep -q "^PNG image data, ${size/x/ x }," <<<"$got"; then
            echo "$icon is not a ${size} PNG: $got"
            status=1
        fi
        ;;
    *.svg)
        grep -q '<svg' "$root/$icon" || { echo "$icon is not an SVG picture"; status=1; }
        ;;
    esac
done <<<"$wanted"
exit $status
