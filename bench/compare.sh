#!/usr/bin/env bash
# Two builds of Velistra side by side, as run.sh compares Velistra with its
# reference: how much one change to the program buys. A and B are program
# files (copy build/bench/velistra aside before and after the change); the
# ratios are A over B, each the median of the pairs' ratios:
#   - start-up on one Xvfb with a session bus and no window manager: spawn to
#     the splash's first paint and mapping, and its peak resident memory;
#   - the click on the splash's frame under openbox: click to the main window
#     being mapped and to its first complete paint, and the peak resident
#     memory with it open.
#
#   bench/compare.sh A B [PAIRS]   PAIRS alternating pairs of each (default 31, at least 21)
#   bench/compare.sh --smoke       one pair of the bench tree's program with itself
#
# VELISTRA_BENCH_DIR names the tree whose probe is used (default build/bench);
# VELISTRA_PROBE names the probe itself. Nothing here passes or fails on a
# time; the script fails when a run fails or a figure does not come out.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xvfb.sh
. bench/figures.sh

build_dir=${VELISTRA_BENCH_DIR:-build/bench}
probe=${VELISTRA_PROBE:-$build_dir/bench/velistra_launch_probe}
if [ "${1:-}" = --smoke ]; then
    a=$build_dir/velistra b=$a pairs=1
else
    [ $# -ge 2 ] || { echo "usage: bench/compare.sh A B [PAIRS] | --smoke" >&2; exit 2; }
    a=$1 b=$2 pairs=${3:-31}
    [ "$pairs" -ge 21 ] || { echo "at least 21 pairs" >&2; exit 2; }
fi
for file in "$a" "$b" "$probe"; do
    [ -x "$file" ] || { echo "missing: $file" >&2; exit 1; }
done

work=$(mktemp -d)
trap stop_session EXIT

start_session

series() {  # series PREFIX [PROBE OPTIONS]: the alternating pairs, after a warm-up each
    local prefix=$1
    shift
    probe_once warmup "$@" "$a"
    probe_once warmup "$@" "$b"
    for _ in $(seq "$pairs"); do
        probe_once "${prefix}a" "$@" "$a"
        probe_once "${prefix}b" "$@" "$b"
    done
}

printf '==> %s\n' "A: $a, B: $b, $pairs alternating pairs" >&2
series start
start_openbox "$work" || fail "openbox did not start"
series click --click 20,20 --click-delay-ms 300

row() { printf '%-44s %10s %10s %7s\n' "$@"; }
echo "## A against B ($pairs alternating pairs, Xvfb, session bus)"
row "figure" "A" "B" "ratio"
pair_row "spawn to splash first paint (ms)" starta startb painted_us ms
pair_row "spawn to splash mapped (ms)" starta startb mapped_us ms
pair_row "peak resident memory, splash (KiB)" starta startb maxrss_kib
pair_row "click to main window mapped (ms)" clicka clickb click_mapped_us ms
pair_row "click to its first complete paint (ms)" clicka clickb click_painted_us ms
pair_row "peak resident memory, main window (KiB)" clicka clickb maxrss_kib
echo
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
