#!/usr/bin/env bash
# Starts the installed program on a display of its own and waits until its
# first window, the splash, is mapped at its fixed size; then ends both.
#   splash_from_prefix.sh <program> <width> <height>
# There is no clock in here: the test's own timeout bounds the wait.
set -euo pipefail
program=$1 width=$2 height=$3

work=$(mktemp -d)
xvfb_pid='' program_pid=''
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
echo "display $DISPLAY"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

while :; do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "the program ended before showing its splash:"
        cat "$work/program.log"
        exit 1
    fi
    for window in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true); do
        info=$(xwininfo -id "$window")
        # Name every other window once, so that a timeout says what was shown.
        if ! grep -qx "$window" "$work/seen" 2>/dev/null; then
            echo "$window" >>"$work/seen"
            echo "window $window:" $(grep -E '^  (Width|Height|Map State):' <<<"$info")
        fi
        if grep -q 'Map State: IsViewable' <<<"$info" &&
            grep -q "^  Width: $width\$" <<<"$info" &&
            grep -q "^  Height: $height\$" <<<"$info"; then
            echo "splash shown: window $window, ${width}x${height}"
            exit 0
        fi
    done
    sleep 0.2
done
