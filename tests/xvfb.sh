# Sourced by the shell scripts that need an X server of their own.
#   start_xvfb DIR WIDTHxHEIGHT   starts Xvfb on a free display (chosen by the
#                                 server itself), sets xvfb_pid and exports DISPLAY;
#                                 the caller calls stop_xvfb when it is done.
#   stop_xvfb                     ends that server, if one was started.
#   start_openbox DIR             starts openbox on DISPLAY, sets openbox_pid and
#                                 returns once it manages the screen (1 if it never does).
# -noreset: without it the server resets whenever its last client leaves, and a
# client connecting during the reset is refused.
start_xvfb() {
    local dir=$1 size=$2
    exec 3>"$dir/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 200); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$dir/display")"
}

stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
    return 0
}

start_openbox() {
    local dir=$1
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not start: $(cat "$dir/openbox.log")" >&2
    return 1
}
