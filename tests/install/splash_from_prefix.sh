#!/usr/bin/env bash
# Starts the installed program on a display of its own and waits until its
# first window, the splash, is mapped: a splash-type window whose client area
# of the given size sits inside a thin border of equal width on every side
# (the splash draws its own dialog border), and whose window class is the
# StartupWMClass of the installed desktop entry, so that desktops match the
# program's windows to the entry. Then ends both.
#   splash_from_prefix.sh <program> <client-width> <client-height> <desktop-entry>
# There is no clock in here: the test's own timeout bounds the wait.
set -euo pipefail
. "$(dirname "$0")/../xvfb.sh"
program=$1 width=$2 height=$3 desktop_entry=$4
class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$class" ] || { echo "$desktop_entry names no StartupWMClass"; exit 1; }

work=$(mktemp -d)
program_pid=''
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1024x768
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
        # A window may go away between the search and the query.
        info=$(xwininfo -id "$window" 2>/dev/null) || continue
        type=$(xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
        # Name each window once, so that a timeout says what was shown.
        if ! grep -qx "$window" "$work/seen" 2>/dev/null; then
            echo "$window" >>"$work/seen"
            echo "window $window:" $(grep -E '^  (Width|Height|Map State):' <<<"$info") "$type"
        fi
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q '_NET_WM_WINDOW_TYPE_SPLASH' <<<"$type" || continue
        w=$(sed -n 's/^  Width: //p' <<<"$info")
        h=$(sed -n 's/^  Height: //p' <<<"$info")
        border2=$((w - width))
        if [ $border2 -eq $((h - height)) ] && [ $border2 -ge 0 ] && [ $border2 -le 8 ] &&
            [ $((border2 % 2)) -eq 0 ]; then
            echo "splash shown: window $window, ${w}x${h}, client ${width}x${height}"
            wm_class=$(xprop -id "$window" WM_CLASS)
            echo "$wm_class"
            [[ $wm_class == *", \"$class\"" ]] || { echo "its window class is not $class"; exit 1; }
            exit 0
        fi
    done
    sleep 0.2
done
