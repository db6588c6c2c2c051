#!/usr/bin/env bash
# The Windows program's start-up under Wine, side by side with a yardstick:
# the time from starting `wine Velistra.exe` to its splash's first paint and
# to its being mapped, and the same for a Qt window of the splash's size with
# one label, the splash's product name in its font
# (velistra_reference_window.exe, from bench/reference_window.cpp), built the
# same way in the Windows tree (cross-built, static). Pairs of runs alternate
# on one Xvfb without a window manager, against one running Wine server,
# after one warm-up each; the Velistra and reference columns are the medians
# of each program's runs, the ratio the median of the pairs' ratios.
#
#   bench/windows_startup.sh [PAIRS]     PAIRS pairs of runs (default 21, at least 11)
#   bench/windows_startup.sh --smoke     one pair: checks that every figure comes out
#
# VELISTRA_WINDOWS_BUILD_DIR names the Windows tree (default build/windows, made by
# ./build.sh windows); VELISTRA_PROBE the start-up probe (default the one of
# the default tree, build/default/bench/velistra_launch_probe). Nothing
# here passes or fails on a time; the script fails when a program does not
# start, paint its window and end on a key press as it should, and when a
# figure does not come out as a finite number.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/xvfb.sh
. bench/figures.sh

if [ "${1:-}" = --smoke ]; then
    pairs=1
else
    pairs=${1:-21}
    fi
windows_dir=${VELISTRA_WINDOWS_BUILD_DIR:-build/windows}
probe=${VELISTRA_PROBE:-build/default/bench/velistra_launch_probe}
program=$windows_dir/Velistra.exe
reference=$windows_dir/velistra_reference_window.exe
say() { printf '==> %s\n' "$*" >&2; }

for file in "$program" "$reference"; do
    [ -f "$file" ] || { echo "missing: $file (./build.sh windows makes it)" >&2; exit 1; }
done
[ -x "$probe" ] || { echo "missing: $probe (cmake --build --preset default makes it)" >&2; exit 1; }
wine=$(command -v wine) || { echo "wine is not installed" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
# Wine's settings are the runner's, as in the tests.
settings=$(tools/windows/wine-run.sh --env)
while IFS= read -r setting; do
    export "${setting?}"
done <<<"$settings"
cleanup() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

say "making a Wine prefix in $WINEPREFIX"
tools/windows/wine-run.sh --make-prefix "$WINEPREFIX"

start_xvfb "$work" 1280x1024
# One server for every run, kept running between them: each program meets
# the same server in the same state, and neither pays for starting it.
wineserver -p

probe_once() {  # probe_once NAME PROGRAM [ARGUMENTS...]: appends one line of figures to NAME.runs
    local name=$1 line
    shift
    if ! line=$("$probe" --timeout 120 --key-delay-ms 100 "$wine" "$@" 2>>"$work/$name.stderr") ||
        [[ $line == *_us=-1* ]]; then
        echo "$name: $line" >&2
        tail -n 20 "$work/$name.stderr" >&2
        exit 1
    fi
    echo "$line" >>"$work/$name.runs"
}

say "runs on $DISPLAY: $pairs pairs, alternating, after one warm-up each"
probe_once warmup "$program"
probe_once warmup "$reference"
for _ in $(seq "$pairs"); do
    probe_once program "$program"
    probe_once reference "$reference"
done

window() { sed -n 's/.*window=\([0-9x]*\).*/\1/p' "$work/$1.runs" | sort -u | tr '\n' ' '; }

echo "## Start-up under Wine ($pairs alternating pairs, Xvfb, no window manager)"
row() { printf '%-34s %10s %10s %7s\n' "$@"; }
row "figure" "Velistra" "reference" "ratio"
pair_row "start-up to first paint (ms)" program reference painted_us ms
pair_row "start-up to window mapped (ms)" program reference mapped_us ms
echo
echo "windows mapped: Velistra $(window program)/ reference $(window reference)"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(wine --version 2>/dev/null)"
