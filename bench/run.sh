#!/usr/bin/env bash
# Builds the bench preset and prints every speed figure of Velistra:
#   - DrawAnswer per call and one "VAI" press (Google Benchmark, in-process);
#   - start-up to the splash being mapped and peak resident memory, of the
#     program, of the reference window and of the reference window with one
#     line of text (the font system's share), alternating runs on one Xvfb;
#   - the stripped sizes of both executables;
#   - whether the catalogue has any start-up code.
#
#   bench/run.sh [RUNS]        RUNS runs of each program (default 20)
#
# VELISTRA_BENCH_DIR chooses the build folder (default build/bench). Nothing
# here passes or fails on a time; the script fails only when a program does
# not start, map its window and end on a key press as it should.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xvfb.sh

runs=${1:-20}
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
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# ---- in-process -------------------------------------------------------------
echo "## In-process (Google Benchmark, medians of 5 repetitions)"
for bench in velistra_bench_draw velistra_bench_press; do
    QT_QPA_PLATFORM=offscreen "$build_dir/bench/$bench" \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 2>/dev/null | grep -E '^(Benchmark|BM_.*_median)'
done

# ---- whole process on Xvfb --------------------------------------------------
# One X server for every run, with no window manager: both programs meet the
# same server in the same state.
start_xvfb "$work" 1280x1024
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# The key waits 100 ms after the mapping, so that the shutdown figure is taken
# on a settled window.
probe_once() {  # probe_once NAME COMMAND...: appends one line of figures to NAME.runs
    local name=$1 line
    shift
    if ! line=$("$probe" --key-delay-ms 100 "$@" 2>>"$work/$name.stderr"); then
        echo "$name: $line" >&2
        cat "$work/$name.stderr" >&2
        exit 1
    fi
    echo "$line" >>"$work/$name.runs"
}

say "whole-process runs on $DISPLAY: $runs of each, alternating, after one warm-up each"
probe_once warmup "$program"
probe_once warmup "$reference"
probe_once warmup "$reference" --text
for _ in $(seq "$runs"); do
    probe_once program "$program"
    probe_once reference "$reference"
    probe_once text "$reference" --text
done

median() {  # median NAME FIELD
    sed -n "s/.*\b$2=\([0-9]*\).*/\1/p" "$work/$1.runs" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

stripped_size() {
    strip --strip-all -o "$work/stripped" "$1"
    stat -c %s "$work/stripped"
}

p_start=$(median program startup_us)
r_start=$(median reference startup_us)
p_rss=$(median program maxrss_kib)
r_rss=$(median reference maxrss_kib)
t_start=$(median text startup_us)
t_rss=$(median text maxrss_kib)
p_size=$(stripped_size "$program")
r_size=$(stripped_size "$reference")

ms() { awk -v v="$1" 'BEGIN { printf "%.1f", v / 1000 }'; }

echo
echo "## Whole process (medians of $runs alternating runs each, Xvfb, no window manager)"
echo "   reference: the empty window; +text: the same window with one line of text"
row() { printf '%-32s %10s %10s %7s %10s %7s\n' "$@"; }
row "figure" "velistra" "reference" "ratio" "+text" "ratio"
row "start-up to window mapped (ms)" "$(ms "$p_start")" "$(ms "$r_start")" \
    "$(ratio "$p_start" "$r_start")" "$(ms "$t_start")" "$(ratio "$p_start" "$t_start")"
row "peak resident memory (KiB)" "$p_rss" "$r_rss" "$(ratio "$p_rss" "$r_rss")" \
    "$t_rss" "$(ratio "$p_rss" "$t_rss")"
row "stripped executable (bytes)" "$p_size" "$r_size" "$(ratio "$p_size" "$r_size")" "" ""

# ---- catalogue start-up cost ------------------------------------------------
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
