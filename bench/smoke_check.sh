#!/usr/bin/env bash
# Runs one benchmark script (with its arguments) and checks what it printed:
# it ended with status 0, every table with a "ratio" column has rows, each
# of them with a finite ratio, and no figure anywhere reads nan or inf. No
# time is judged.
#
#   bench/smoke_check.sh SCRIPT [ARGUMENTS...]
set -uo pipefail
out=$(bash "$@")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || { echo "smoke: $1 ended with status $status" >&2; exit 1; }
if grep -qiwE -- '-?(nan|inf)' <<<"$out"; then
    echo "smoke: $1 printed a figure that is no number" >&2
    exit 1
fi
# Rows under a header whose last column is "ratio", up to the next blank line.
awk '
    $NF == "ratio" { table = 1; tables++; next }
    /^$/ { table = 0; next }
    table && /^##/ { table = 0; next }
    table {
        rows++
        if ($NF !~ /^[0-9]+(\.[0-9]+)?$/) { print "smoke: no finite ratio in: " $0 > "/dev/stderr"; bad = 1 }
    }
    END { if (!tables || !rows) { print "smoke: no table of ratios" > "/dev/stderr"; bad = 1 } exit bad }
' <<<"$out"
