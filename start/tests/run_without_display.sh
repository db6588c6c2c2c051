#!/usr/bin/env bash
# Runs the real program where there is no display to reach: with DISPLAY
# unset and with DISPLAY naming a display no server answers. It must end with
# status 1 and one line on standard error, never abort; --help and --version
# must answer with status 0 all the same, and a refused option with status 2.
#   run_without_display.sh <program> <version-line>
set -uo pipefail
program=$1 version_line=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Should the program abort after all, the status says so; no core file is left.
ulimit -c 0

# A display number that no server holds here, from :999 up.
free_display=999
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done

failures=0
check() {
    local name=$1 expected_status=$2 expected_lines=$3 stream=$4 pattern=$5
    shift 5
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" </dev/null
    local status=$? quiet=err
    [ "$stream" = err ] && quiet=out
    local problems=()
    [ $status -eq "$expected_status" ] || problems+=("status $status, not $expected_status")
    [ "$(wc -l <"$work/$stream")" -eq "$expected_lines" ] ||
        problems+=("$(wc -l <"$work/$stream") lines on std$stream, not $expected_lines")
    grep -q -- "$pattern" "$work/$stream" || problems+=("std$stream lacks '$pattern'")
    [ ! -s "$work/$quiet" ] || problems+=("std$quiet is not empty")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: ${problems[*]}"
        echo "  stdout:" && sed 's/^/    /' "$work/out"
        echo "  stderr:" && sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    fi
}

check "no DISPLAY" 1 1 err '^velistra: .*DISPLAY non è impostata' "$program"
check "DISPLAY :$free_display, no server" 1 1 err "^velistra: .*«:$free_display» non è raggiungibile" \
    env DISPLAY=":$free_display" "$program"
check "a Qt option reaches Qt" 1 1 err "«:$free_display» non è raggiungibile" \
    "$program" -style fusion -display ":$free_display"
check "--help" 0 9 out '^Uso: velistra \[opzioni\]$' "$program" --help
check "--version" 0 1 out "^$version_line\$" "$program" --version
check "-v" 0 1 out "^$version_line\$" "$program" -v
check "unknown option" 2 1 err '^velistra: opzione sconosciuta «--colore».*«velistra --help»' \
    "$program" --colore
check "an argument" 2 1 err '^velistra: argomento inatteso «domanda»' "$program" domanda

# No such platform plug-in: Qt's own explanation stays, and the last line is ours.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" -platform nessuna >"$work/out" 2>"$work/err" </dev/null
status=$?
if [ $status -eq 1 ] && tail -n 1 "$work/err" | grep -q '^velistra: ' &&
    grep -q 'nessuna' "$work/err"; then
    echo "ok   no such platform"
else
    echo "FAIL no such platform: status $status"
    sed 's/^/    /' "$work/err"
    failures=$((failures + 1))
fi

# A fallback platform that starts: the messages held back while the first one
# failed must still come out, once the program runs. No clock here: the test's
# own timeout bounds the wait.
env -u WAYLAND_DISPLAY DISPLAY=":$free_display" QT_QPA_PLATFORM="xcb;offscreen" "$program" \
    >"$work/out" 2>"$work/err" </dev/null &
pid=$!
until grep -q "could not connect to display :$free_display" "$work/err" || ! kill -0 $pid 2>/dev/null; do
    sleep 0.1
done
if kill $pid 2>/dev/null; then
    wait $pid 2>/dev/null
    echo "ok   fallback platform: Qt's messages are passed on"
else
    wait $pid
    echo "FAIL fallback platform: the program ended with status $?"
    sed 's/^/    /' "$work/err"
    failures=$((failures + 1))
fi

[ $failures -eq 0 ]
