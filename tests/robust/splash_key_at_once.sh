#!/usr/bin/env bash
# A key typed the moment the splash appears must still end the program.
# Runs the program RUNS times on its own Xvfb (no window manager, so the probe
# can type into the splash as soon as it is mapped) and fails if any run is
# left running or ends with another status.
#   splash_key_at_once.sh PROBE PROGRAM [RUNS]
set -euo pipefail
probe=$1 program=$2 runs=${3:-10}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

failed=0
for run in $(seq "$runs"); do
    if ! line=$("$probe" --timeout 10 --key-delay-ms 0 "$program"); then
        echo "run $run: $line" >&2
        failed=$((failed + 1))
    fi
done
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
