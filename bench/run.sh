#!/usr/bin/env bash
# Builds the bench preset and prints every speed and memory figure of Velistra:
#   - DrawAnswer per call, and one "VAI" press from the click to the repainted
#     answer slot, offscreen and on xcb under Xvfb (Google Benchmark);
#   - start-up as a user sees it: from the spawn of the process to the first
#     paint of its first window (and to that window's mapping), and the peak
#     resident memory, of Velistra and of the reference window
#     (bench/reference_window.cpp: a frameless window of the splash's size
#     holding one QLabel), in alternating pairs on one Xvfb with a session bus
#     and no window manager; each figure is the median of the pairs' ratios;
#   - memory over use: resident memory and heap in use after 10 and 1000
#     "VAI" presses and after 1 and 100 About windows;
#   - the stripped sizes of both executables, and whether the catalogue has
#     any start-up code.
#
#   bench/run.sh [PAIRS]       PAIRS alternating pairs (default 31, at least 21)
#
# The first paint is seen by the launch probe through the X Damage extension
# (see bench/launch_probe.cpp). VELISTRA_BENCH_DIR chooses the build folder
# (default build/bench). Nothing here passes or fails on a time; the script
# fails only when a program does not start, paint its window and end on a key
# press as it should.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xvfb.sh

pairs=${1:-31}
[ "$pairs" -ge 21 ] || { echo "at least 21 pairs" >&2; exit 2; }
build_dir=${VELISTRA_BENCH_DIR:-build/bench}
say() { printf '==> %s\n' "$*" >&2; }

say "configuring and building the bench preset in $build_dir"
cmake --preset bench -B "$build_dir" >/dev/null
cmake --build "$build_dir" >/dev/null

program=$build_dir/ui/velistra
reference=$build_dir/bench/velistra_reference
probe=$build_dir/bench/velistra_launch_probe
for file in "$program" "$reference" "$probe"; do
    [ -x "$file" ] || { echo "missing: $file" >&2; exit 1; }
done

work=$(mktemp -d)
dbus_pid=
cleanup() {
    stop_xvfb
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

google_benchmark() {  # google_benchmark NAME: its medians of 5 repetitions
    "$build_dir/bench/$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 2>/dev/null | grep -E '^(Benchmark|BM_.*_median)'
}

# ---- in-process, offscreen ----------------------------------------------------
echo "## In-process, offscreen platform (Google Benchmark, medians of 5 repetitions)"
QT_QPA_PLATFORM=offscreen google_benchmark velistra_bench_draw
QT_QPA_PLATFORM=offscreen google_benchmark velistra_bench_press

# ---- on Xvfb ----------------------------------------------------------------------
# One X server and one session bus for every run, with no window manager: both
# programs meet the same server in the same state. The session bus is there
# as on every desktop (accessibility and the platform theme talk to it).
start_xvfb "$work" 1280x1024
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
dbus_pid=$(cat "$work/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb

echo
echo "## In-process, xcb platform on Xvfb (Google Benchmark, medians of 5 repetitions)"
google_benchmark velistra_bench_press

# The key waits 50 ms after the first paint, so that the shutdown is taken on
# a settled window.
probe_once() {  # probe_once NAME COMMAND...: appends one line of figures to NAME.runs
    local name=$1 line
    shift
    if ! line=$("$probe" --key-delay-ms 50 "$@" 2>>"$work/$name.stderr") ||
        [[ $line == *painted_us=-1* ]]; then
        echo "$name: $line" >&2
        cat "$work/$name.stderr" >&2
        exit 1
    fi
    echo "$line" >>"$work/$name.runs"
}

say "start-up on $DISPLAY: $pairs alternating pairs, after one warm-up run each"
probe_once warmup "$program"
probe_once warmup "$reference"
for _ in $(seq "$pairs"); do
    probe_once program "$program"
    probe_once reference "$reference"
done

field() {  # field NAME KEY: the KEY values of NAME's runs, one a line, in run order
    sed -n "s/.*\b$2=\([0-9]*\).*/\1/p" "$work/$1.runs"
}
median() {  # the median of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
pair_ratio() {  # pair_ratio KEY: the median of program/reference over the pairs
    paste <(field program "$1") <(field reference "$1") | awk '{ printf "%.6f\n", $1 / $2 }' |
        median | awk '{ printf "%.3f", $1 }'
}
ms() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "## Start-up ($pairs alternating pairs, Xvfb, session bus, no window manager)"
echo "   reference: a frameless window of the splash's size holding one QLabel"
echo "   program and reference columns: medians of each program's runs;"
echo "   ratio: the median of the pairs' ratios"
row() { printf '%-34s %10s %10s %7s\n' "$@"; }
row "figure" "velistra" "reference" "ratio"
row "spawn to first paint (ms)" "$(ms "$(field program painted_us | median)")" \
    "$(ms "$(field reference painted_us | median)")" "$(pair_ratio painted_us)"
row "spawn to window mapped (ms)" "$(ms "$(field program mapped_us | median)")" \
    "$(ms "$(field reference mapped_us | median)")" "$(pair_ratio mapped_us)"
row "peak resident memory (KiB)" "$(field program maxrss_kib | median)" \
    "$(field reference maxrss_kib | median)" "$(pair_ratio maxrss_kib)"

# ---- memory over use ------------------------------------------------------------
say "memory over use"
"$build_dir/bench/velistra_bench_memory" >"$work/memory" 2>>"$work/memory.stderr" || {
    cat "$work/memory.stderr" >&2
    exit 1
}
stage() {  # stage NAME KEY
    sed -n "s/^stage=$1 .*\b$2=\([0-9]*\).*/\1/p" "$work/memory"
}
echo
echo "## Memory over use (main window on xcb, question selected; KiB)"
row "after" "resident" "heap used" ""
for name in shown presses_10 presses_1000 about_1 about_100; do
    row "$name" "$(stage "$name" rss_kib)" "$(stage "$name" heap_kib)" ""
done
row "growth, 10 to 1000 presses" \
    "$(($(stage presses_1000 rss_kib) - $(stage presses_10 rss_kib)))" \
    "$(($(stage presses_1000 heap_kib) - $(stage presses_10 heap_kib)))" ""
row "growth, About 1 to 100" \
    "$(($(stage about_100 rss_kib) - $(stage about_1 rss_kib)))" \
    "$(($(stage about_100 heap_kib) - $(stage about_1 heap_kib)))" ""

# ---- sizes and the catalogue ----------------------------------------------------------
stripped_size() {
    strip --strip-all -o "$work/stripped" "$1"
    stat -c %s "$work/stripped"
}
p_size=$(stripped_size "$program")
r_size=$(stripped_size "$reference")
echo
row "stripped executable (bytes)" "$p_size" "$r_size" "$(ratio "$p_size" "$r_size")"

# The catalogue is constant data: its object file must have no dynamic
# initialiser (no .init_array entry, no _GLOBAL__sub_I function), so nothing
# runs, parses or allocates for it before main.
echo
catalogue=$(find "$build_dir/engine" -name 'catalogue.cpp.o' | head -n 1)
if objdump -h "$catalogue" | grep -qE '\.(init_array|ctors)' ||
    nm "$catalogue" | grep -q '_GLOBAL__sub_I'; then
    echo "catalogue: HAS start-up code ($catalogue)"
else
    echo "catalogue: constant data, no start-up code (no initialiser in $(basename "$catalogue"))"
fi
echo
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
