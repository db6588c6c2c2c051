#!/usr/bin/env bash
# Runs a validator on installed desktop files and fails on every finding it
# reports, not only on errors: both validators pass files with warnings, and
# appstreamcli calls a missing release or content rating a mere remark.
#   validate_strictly.sh desktop <desktop-file-validate> <file>
#   validate_strictly.sh appstream <appstreamcli> validate|validate-tree <path>
set -uo pipefail
kind=$1 tool=$2
shift 2

output=$("$tool" "$@" 2>&1)
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || exit 1

case $kind in
desktop)
    # It says nothing about a clean file.
    [ -z "$output" ]
    ;;
appstream)
    # The one remark allowed: the application id is reverse-DNS with capitals
    # by choice, as the desktop entry's file name must match it.
    findings=$(grep -E '^\s*[EWIP]: ' <<<"$output" | grep -v ': cid-contains-uppercase-letter ')
    [ -z "$findings" ]
    ;;
*)
    echo "unknown kind $kind"
    exit 2
    ;;
esac
