#!/usr/bin/env bash
# Starts of the real program that the world makes hard, on Qt's offscreen
# platform: Qt's file options naming a device or a pipe must be refused with
# one line and status 2 before Qt reads them, and under tight limits on the
# address space every start either runs or ends with one line, never with a
# signal.
#   hostile_starts.sh <program>
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
export QT_QPA_PLATFORM=offscreen
mkfifo "$work/pipe"

failures=0
fail() {
    echo "FAIL $1"
    sed 's/^/    /' "$work/err"
    failures=$((failures + 1))
}

# A refused start answers at once; the old road read /dev/zero until memory
# ran out, or waited on the pipe for a writer that never comes.
for option in -stylesheet -qwindowicon -icon; do
    for file in /dev/zero "$work/pipe"; do
        (ulimit -v $((1024 * 1024)); exec timeout 20 "$program" "$option" "$file") \
            >"$work/out" 2>"$work/err" </dev/null
        status=$?
        if [ $status -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
            grep -q -- "^velistra: l'opzione «$option»" "$work/err" && [ ! -s "$work/out" ]; then
            echo "ok   $option $file refused"
        else
            fail "$option $file: status $status"
        fi
    done
done

# Between 95 and 125 MiB of address space: the start runs (still running
# after 3 s) or ends cleanly with one line of its own (status 1 or 3).
runs=0 crashed=0
for limit in 95 100 105 110 115 120 125; do
    for run in 1 2 3 4; do
        (ulimit -v $((limit * 1024)); exec timeout 3 "$program") >"$work/out" 2>"$work/err" </dev/null
        status=$?
        runs=$((runs + 1))
        case $status in
            124) ;;
            1 | 3)
                { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^velistra: ' "$work/err"; } ||
                    fail "$limit MiB: status $status, not one line of the program's"
                ;;
            *) crashed=$((crashed + 1)) && fail "$limit MiB, run $run: status $status" ;;
        esac
    done
done
echo "address-space limits: $runs starts, $crashed crashed"

[ $failures -eq 0 ]
