#!/usr/bin/env bash
# A key typed the moment the splash appears must still end the program.
# Runs the program RUNS times on its own Xvfb (no window manager, so the probe
# can type into the splash as soon as it is mapped) and fails if any run is
# left running or ends with another status.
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
for run in $(seq "$runs"); do
    if ! line=$("$probe" --timeout 10 --key-delay-ms 0 "$program"); then
        echo "run $run: $line" >&2
        failed=$((failed + 1))
    fi
done
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
