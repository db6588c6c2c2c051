#!/usr/bin/env bash
# A key typed the moment the splash appears must still end the program, and
# so must one typed right after its first paint, while the main window is
# being built ahead. Runs the program RUNS times for each moment on its own
# Xvfb (no window manager, so the probe can type into the splash as soon as it
# is mapped) and fails if any run is left running or ends with another status.
# Each run's line from the probe (shutdown_us: from the key to the end) is
# kept in the log.
#   splash_key_at_once.sh PROBE PROGRAM [RUNS]
set -euo pipefail
. "$(dirname "$0")/../xvfb.sh"
probe=$1 program=$2 runs=${3:-10}
work=$(mktemp -d)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1024x768

failed=0
# --key-delay-ms 0: the key at the mapping; 1: a millisecond after the first
# paint, when the build ahead has just begun.
for delay in 0 1; do
    for run in $(seq "$runs"); do
        if line=$("$probe" --timeout 10 --key-delay-ms "$delay" "$program"); then
            echo "key delay $delay, run $run: $line"
        else
            echo "key delay $delay, run $run: $line" >&2
            failed=$((failed + 1))
        fi
    done
done
echo "$((2 * runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
