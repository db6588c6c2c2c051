#!/usr/bin/env bash
# Checks the installed manual pages: each renders with man(1) and groff with
# no warning, is compressed with no time stamp or file name in it, names the
# program, and describes every option that the program's --help lists.
#   check_manual_pages.sh <program> <page>...
set -uo pipefail
program=$1
shift

# The options as the installed program lists them ("  -h, --help  ...").
options=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | sed -n 's/^  \(-[^ ]*\), \(--[^ ]*\) .*/\1 \2/p')
[ -n "$options" ] || { echo "$program --help lists no options"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for page in "$@"; do
    problems=()
    [ -f "$page" ] || { echo "FAIL $page: missing"; status=1; continue; }
    # gzip's header: byte 3 holds the flags (8: a file name), bytes 4-7 the time.
    header=$(od -An -tu1 -N8 "$page" | tr -s ' ')
    [[ $header == " 31 139 8 0 0 0 0 0" ]] || problems+=("not gzip -n: header$header")
    # As lintian renders a page, then groff itself with every warning on.
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/man" ||
        problems+=("man fails")
    [ ! -s "$work/man" ] || problems+=("man warns: $(cat "$work/man")")
    zcat "$page" | groff -k -man -Tutf8 -ww -z 2>"$work/groff" || problems+=("groff fails")
    [ ! -s "$work/groff" ] || problems+=("groff warns: $(cat "$work/groff")")
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1)
    grep -q "^VELISTRA(6) " <<<"$text" || problems+=("no VELISTRA(6) heading")
    grep -q "^ *$(basename "$program") - " <<<"$text" || problems+=("its name line does not name the program")
    while read -r short long; do
        grep -q -- "$short, $long" <<<"$text" || problems+=("no entry for $short, $long")
    done <<<"$options"
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $page"
    else
        printf 'FAIL %s:\n' "$page"
        printf '  %s\n' "${problems[@]}"
        status=1
    fi
done
exit $status
