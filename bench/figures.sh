# Sourced by the benchmark scripts: how they turn the probe's runs into
# figures, and how they refuse to print a figure they did not get. Every
# function that makes a figure fails the script, with a message, when a value
# is missing or is not a finite number, instead of printing 0, nan or inf.
#
# Runs are lines of KEY=VALUE fields, one file $work/NAME.runs per series.
# Also here: the X session the probe runs in (Xvfb, a session bus, openbox)
# and one run of the probe, for the scripts that measure on Linux.

fail() {  # fail MESSAGE: ends the script with status 1
    echo "bench: $*" >&2
    exit 1
}

number() {  # number VALUE: whether VALUE is a finite number
    [[ $1 =~ ^-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?$ ]]
}

field() {  # field NAME KEY: the KEY values of NAME's runs, one a line, in run order
    local values
    values=$(sed -n "s/.*\b$2=\([-0-9.]*\).*/\1/p" "$work/$1.runs" 2>/dev/null) || true
    [ -n "$values" ] || fail "no $2 in the runs of $1"
    local value
    while read -r value; do
        number "$value" && [[ $value != -* ]] || fail "$1: $2=$value is no figure"
    done <<<"$values"
    echo "$values"
}

median() {  # the median of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

checked() {  # checked WHAT VALUE: prints VALUE, or fails when it is no finite number
    number "$2" || fail "$1 came out as '$2'"
    echo "$2"
}

pair_ratio() {  # pair_ratio A B KEY: the median of A/B over the pairs of runs, 3 decimals
    local a b
    a=$(field "$1" "$3") || exit 1
    b=$(field "$2" "$3") || exit 1
    [ "$(wc -l <<<"$a")" = "$(wc -l <<<"$b")" ] || fail "$1 and $2 have unequal runs of $3"
    local value
    value=$(paste <(echo "$a") <(echo "$b") |
        awk '$2 > 0 { printf "%.6f\n", $1 / $2; next } { print "nan" }' | median |
        awk '{ printf "%.3f", $1 }')
    checked "the ratio of $3 ($1 / $2)" "$value"
}

ms() { checked "a time" "$(awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }')"; }

ratio() {  # ratio A B: A/B with 2 decimals
    [ "${2:-0}" != 0 ] || fail "a ratio over nothing ($1 / ${2:-})"
    checked "a ratio" "$(awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }')"
}

# pair_row LABEL A B KEY [ms]: one table row, the medians of A's and B's own
# runs and the median of the pairs' ratios; with `ms`, times in milliseconds.
pair_row() {
    local a b r
    a=$(field "$2" "$4" | median) || exit 1
    b=$(field "$3" "$4" | median) || exit 1
    r=$(pair_ratio "$2" "$3" "$4") || exit 1
    if [ "${5:-}" = ms ]; then
        a=$(ms "$a") || exit 1
        b=$(ms "$b") || exit 1
    fi
    row "$1" "$a" "$b" "$r"
}

dbus_pid= openbox_pid=

start_session() {  # start_session: Xvfb, a runtime folder and a session bus in $work
    start_xvfb "$work" 1280x1024
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
    dbus_pid=$(cat "$work/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb
}

stop_session() {  # stop_session: ends what start_session and start_openbox started, and $work
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    stop_xvfb
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
    rm -rf "$work"
}

# The key waits 50 ms after the first paint, so that the shutdown is taken on
# a settled window.
probe_once() {  # probe_once NAME [PROBE OPTIONS] COMMAND...: appends one line of figures to NAME.runs
    local name=$1 line
    shift
    if ! line=$("$probe" --key-delay-ms 50 "$@" 2>>"$work/$name.stderr") ||
        [[ $line == *_us=-1* ]]; then
        echo "$name: $line" >&2
        tail -n 20 "$work/$name.stderr" >&2
        fail "a run of $name failed"
    fi
    echo "$line" >>"$work/$name.runs"
}
