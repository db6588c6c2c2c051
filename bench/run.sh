#!/usr/bin/env bash
# Builds the bench preset and prints every speed and memory figure of Velistra:
#   - DrawAnswer per call, and one "VAI" press from the click to the repainted
#     answer slot, offscreen and on xcb under Xvfb (Google Benchmark);
#   - start-up as a user sees it: from the spawn of the process to the first
#     paint of its first window (and to that window's mapping), and the peak
#     resident memory, of Velistra and of the reference program
#     (bench/reference_window.cpp: a frameless window of the splash's size
#     holding one QLabel), in alternating pairs on one Xvfb with a session bus
#     and no window manager; each figure is the median of the pairs' ratios;
#   - the click on the splash's frame: from the click to the main window being
#     mapped and to its first complete paint, and the peak resident memory
#     with the main window open, against the reference's click (a maximised
#     window of 21 QRadioButton, 21 QLabel and 3 QPushButton), in alternating
#     pairs on the same Xvfb with openbox managing the windows;
#   - memory over use: resident memory and heap in use after 10 and 1000
#     "VAI" presses and after 1 and 100 About windows;
#   - the stripped sizes of both executables, and whether the catalogue has
#     any start-up code.
#
#   bench/run.sh [PAIRS]       PAIRS alternating pairs (default 31, at least 21)
#   bench/run.sh --smoke       one pair of each, short in-process runs, and no
#                              build: checks that every figure comes out (the
#                              ctest `bench` label runs it on its own tree)
#
# The first paint is seen by the launch probe through the X Damage extension
# (see bench/launch_probe.cpp). VELISTRA_BENCH_DIR chooses the build folder
# (default build/bench). Nothing here passes or fails on a time; the script
# fails when a program does not start, paint its window and end on a key
# press or close as it should, and when any figure does not come out as a
# finite number.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xvfb.sh
. bench/figures.sh

smoke=
if [ "${1:-}" = --smoke ]; then
    smoke=1
    pairs=1
else
    pairs=${1:-31}
    [ "$pairs" -ge 21 ] || { echo "at least 21 pairs" >&2; exit 2; }
fi
build_dir=${VELISTRA_BENCH_DIR:-build/bench}
say() { printf '==> %s\n' "$*" >&2; }

if [ -z "$smoke" ]; then
    say "configuring and building the bench preset in $build_dir"
    cmake --preset bench -B "$build_dir" >/dev/null
    cmake --build "$build_dir" >/dev/null
fi

program=$build_dir/velistra
reference=$build_dir/bench/velistra_reference
probe=${VELISTRA_PROBE:-$build_dir/bench/velistra_launch_probe}
for file in "$program" "$reference" "$probe"; do
    [ -x "$file" ] || { echo "missing: $file" >&2; exit 1; }
done

work=$(mktemp -d)
trap stop_session EXIT

google_benchmark() {  # google_benchmark NAME: its medians of 5 repetitions
    local options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
        --benchmark_min_time=0.2)
    [ -z "$smoke" ] || options=(--benchmark_repetitions=1 --benchmark_min_time=0.01)
    local out
    out=$("$build_dir/bench/$1" "${options[@]}" 2>"$work/$1.stderr") || {
        cat "$work/$1.stderr" >&2
        fail "$1 did not run to its end"
    }
    out=$(grep -E '^(Benchmark|BM_)' <<<"$out" | grep -vE '_(mean|stddev|cv)\b') ||
        fail "$1 printed no figure"
    # Every row must have a finite time.
    awk 'NR > 1 && !($2 + 0 > 0 && $2 + 0 < 1e300) { exit 1 }' <<<"$out" ||
        fail "$1 printed a row without a finite time"
    echo "$out"
}

# ---- in-process, offscreen ----------------------------------------------------
echo "## In-process, offscreen platform (Google Benchmark, medians of 5 repetitions)"
QT_QPA_PLATFORM=offscreen google_benchmark velistra_bench_draw
QT_QPA_PLATFORM=offscreen google_benchmark velistra_bench_press

# ---- on Xvfb ----------------------------------------------------------------------
# One X server and one session bus for every run, with no window manager: both
# programs meet the same server in the same state. The session bus is there
# as on every desktop (accessibility and the platform theme talk to it).
start_session

echo
echo "## In-process, xcb platform on Xvfb (Google Benchmark, medians of 5 repetitions)"
google_benchmark velistra_bench_press

say "start-up on $DISPLAY: $pairs alternating pairs, after one warm-up run each"
probe_once warmup "$program"
probe_once warmup "$reference"
for _ in $(seq "$pairs"); do
    probe_once program "$program"
    probe_once reference "$reference"
done

# The click on the splash: openbox manages the windows from here on, as a
# desktop does, so that the main window opens maximised. The click lands on
# the frame's free surface, 20 pixels in from the splash's corner (the
# reference takes a click anywhere), a user's 300 ms after the first paint.
start_openbox "$work" || fail "openbox did not start"
click=(--click 20,20 --click-delay-ms 300)
say "the click on the splash, under openbox: $pairs alternating pairs, after one warm-up run each"
probe_once warmup "${click[@]}" "$program"
probe_once warmup "${click[@]}" "$reference"
for _ in $(seq "$pairs"); do
    probe_once click_program "${click[@]}" "$program"
    probe_once click_reference "${click[@]}" "$reference"
done
kill "$openbox_pid" 2>/dev/null
wait "$openbox_pid" 2>/dev/null || true
openbox_pid=

echo
echo "## Start-up ($pairs alternating pairs, Xvfb, session bus, no window manager)"
echo "   reference: a frameless window of the splash's size holding one QLabel"
echo "   program and reference columns: medians of each program's runs;"
echo "   ratio: the median of the pairs' ratios"
row() { printf '%-44s %10s %10s %7s\n' "$@"; }
row "figure" "velistra" "reference" "ratio"
pair_row "spawn to first paint (ms)" program reference painted_us ms
pair_row "spawn to window mapped (ms)" program reference mapped_us ms
pair_row "peak resident memory, splash (KiB)" program reference maxrss_kib
echo
echo "## The click on the splash's frame ($pairs alternating pairs, Xvfb, session bus, openbox)"
echo "   reference: on its click, a maximised window of 21 QRadioButton, 21 QLabel, 3 QPushButton"
row "figure" "velistra" "reference" "ratio"
pair_row "click to main window mapped (ms)" click_program click_reference click_mapped_us ms
pair_row "click to its first complete paint (ms)" click_program click_reference \
    click_painted_us ms
pair_row "peak resident memory, main window (KiB)" click_program click_reference maxrss_kib

# ---- memory over use ------------------------------------------------------------
say "memory over use"
"$build_dir/bench/velistra_bench_memory" >"$work/memory" 2>>"$work/memory.stderr" || {
    cat "$work/memory.stderr" >&2
    fail "velistra_bench_memory did not run to its end"
}
declare -A memory
for name in shown presses_10 presses_1000 about_1 about_100; do
    for key in rss_kib heap_kib; do
        value=$(sed -n "s/^stage=$name .*\b$key=\([0-9]*\).*/\1/p" "$work/memory")
        number "$value" || fail "velistra_bench_memory printed no $key after $name"
        memory[$name.$key]=$value
    done
done
echo
echo "## Memory over use (main window on xcb, question selected; KiB)"
row "after" "resident" "heap used" ""
for name in shown presses_10 presses_1000 about_1 about_100; do
    row "$name" "${memory[$name.rss_kib]}" "${memory[$name.heap_kib]}" ""
done
row "growth, 10 to 1000 presses" \
    "$((memory[presses_1000.rss_kib] - memory[presses_10.rss_kib]))" \
    "$((memory[presses_1000.heap_kib] - memory[presses_10.heap_kib]))" ""
row "growth, About 1 to 100" \
    "$((memory[about_100.rss_kib] - memory[about_1.rss_kib]))" \
    "$((memory[about_100.heap_kib] - memory[about_1.heap_kib]))" ""

# ---- sizes and the catalogue ----------------------------------------------------------
stripped_size() {
    strip --strip-all -o "$work/stripped" "$1" || fail "cannot strip $1"
    stat -c %s "$work/stripped"
}
p_size=$(stripped_size "$program")
r_size=$(stripped_size "$reference")
size_ratio=$(ratio "$p_size" "$r_size")
echo
row "stripped executable (bytes)" "$p_size" "$r_size" "$size_ratio"

# The catalogue is constant data: its object file must have no dynamic
# initialiser (no .init_array entry, no _GLOBAL__sub_I function), so nothing
# runs, parses or allocates for it before main.
echo
catalogue=$(find "$build_dir/engine" -name 'catalogue.cpp.o' | head -n 1)
[ -n "$catalogue" ] || fail "no compiled catalogue in $build_dir/engine"
if objdump -h "$catalogue" | grep -qE '\.(init_array|ctors)' ||
    nm "$catalogue" | grep -q '_GLOBAL__sub_I'; then
    echo "catalogue: HAS start-up code ($catalogue)"
else
    echo "catalogue: constant data, no start-up code (no initialiser in $(basename "$catalogue"))"
fi
echo
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
