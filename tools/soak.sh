#!/usr/bin/env bash
# A long soak of the robustness checks, under AddressSanitizer and UBSan (the
# sanitize preset): the registry fuzz target for a number of runs or a time,
# and the event storm for a number of events, side by side; then the scale
# cases and the coverage that the fuzz corpus reaches (tools/fuzz_coverage.sh);
# then the registry cases under Wine, a number of rounds. Not part of the test
# command, which runs them all once or briefly.
#
#   tools/soak.sh [--fuzz-runs N] [--fuzz-time SECONDS] [--storm-events N]
#                 [--seed N] [--jobs N] [--scale-rounds N] [--registry-rounds N]
#
#   --fuzz-runs N      inputs to run in all, shared among the jobs (default 10000000);
#                      0 leaves the fuzzing out
#   --fuzz-time S      stop fuzzing after S seconds instead (then runs are not bounded)
#   --storm-events N   events of the storm (default 100000); 0 leaves the storm out
#   --seed N           the seed of the storm and of the first fuzz job (job i
#                      takes N + i); default: a fresh one, printed at the start
#   --jobs N           fuzz processes side by side (default 3); the storm takes one more core
#   --scale-rounds N   rounds of the scale cases (default 1; 0 leaves them out): every
#                      window in process at QT_SCALE_FACTOR 1 to 3 a quarter apart, and
#                      the real program on Xvfb at those factors and at Xft.dpi 120 to
#                      288, 24 apart, each alive with its splash shown after 5 s
#   --registry-rounds N  rounds of the registry cases under Wine (default 3; 0 leaves them
#                      out): the launcher over Windows' own registry and Velistra.exe's
#                      System Info, with look-alike characters, scripts and hostile paths
#                      at both locations (the Windows build in build/windows must be there)
#
# The same seed and events replay the same storm; a fuzz fault is replayed
# from its input, which is kept in build/soak/faults-SEED/ and named in the
# summary. New fuzz inputs stay in build/soak/corpus
# for the next soak. Ends with status 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '==> %s\n' "$*"; }
usage() { grep '^#   ' "$0" >&2; exit 2; }

fuzz_runs=10000000
fuzz_time=
storm_events=100000
seed=
jobs=3
scale_rounds=1
registry_rounds=3
while [ $# -gt 0 ]; do
    case $1 in
        --fuzz-runs) fuzz_runs=$2; shift 2 ;;
        --fuzz-time) fuzz_time=$2; shift 2 ;;
        --storm-events) storm_events=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --scale-rounds) scale_rounds=$2; shift 2 ;;
        --registry-rounds) registry_rounds=$2; shift 2 ;;
        *) usage ;;
    esac
done
if [ -z "$seed" ]; then
    seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483648 ))
fi
for number in "$fuzz_runs" "$storm_events" "$seed" "$jobs" "$scale_rounds" "$registry_rounds" ${fuzz_time:+"$fuzz_time"}; do
    [[ $number =~ ^[0-9]+$ ]] || usage
done
[ "$jobs" -ge 1 ] || usage

say "soak seed $seed (replay: tools/soak.sh --seed $seed --storm-events $storm_events)"

say "building the sanitize preset"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j6 --target get_key_value_fuzz velistra_event_storm_test \
    scales_tests velistra >/dev/null

build=build/sanitize
fuzzer=$PWD/$build/about/tests/get_key_value_fuzz
storm=$PWD/$build/tests/robust/velistra_event_storm_test
soak=$PWD/build/soak
mkdir -p "$soak/corpus"
rm -f "$soak"/fuzz-*.log "$soak/storm.log"
faults=$soak/faults-$seed
rm -rf "$faults"
mkdir -p "$faults"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
started=$(date +%s)

# The storm, on a core of its own.
storm_pid=
if [ "$storm_events" -gt 0 ]; then
    say "event storm: seed $seed, $storm_events events (log $soak/storm.log)"
    # Qt Test's watchdog stops a test function after 5 minutes; a long storm
    # may take longer (about 1 ms an event here), so it gets 10 ms an event.
    (cd "$soak" && VELISTRA_STORM_SEED=$seed VELISTRA_STORM_EVENTS=$storm_events \
        QTEST_FUNCTION_TIMEOUT=$((300000 + 10 * storm_events)) \
        QT_QPA_PLATFORM=offscreen "$storm" "storm:seed $seed" >storm.log 2>&1) &
    storm_pid=$!
fi

# The fuzz jobs share one corpus folder, which they reread now and then.
limit=(-runs=$(( (fuzz_runs + jobs - 1) / jobs )))
[ -n "$fuzz_time" ] && limit=(-max_total_time="$fuzz_time")
[ "$fuzz_runs" -eq 0 ] && [ -z "$fuzz_time" ] && jobs=0
fuzz_pids=()
if [ "$jobs" -gt 0 ]; then
    say "fuzzing: $jobs jobs, ${limit[*]} each, seeds $seed to $((seed + jobs - 1)) (logs $soak/fuzz-*.log)"
fi
for ((job = 0; job < jobs; job++)); do
    "$fuzzer" "${limit[@]}" -seed=$((seed + job)) -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$faults/" \
        "$soak/corpus" about/tests/fuzz/corpus >"$soak/fuzz-$job.log" 2>&1 &
    fuzz_pids+=($!)
done

fuzz_failed=0
for pid in ${fuzz_pids[@]+"${fuzz_pids[@]}"}; do
    wait "$pid" || fuzz_failed=$((fuzz_failed + 1))
done
storm_status=0
if [ -n "$storm_pid" ]; then
    wait "$storm_pid" || storm_status=$?
fi
elapsed=$(( $(date +%s) - started ))

# Figures.
runs=0
for log in $(find "$soak" -maxdepth 1 -name 'fuzz-*.log' | sort); do
    count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    runs=$((runs + ${count:-0}))
    first=$(grep -m1 -o 'INITED cov: [0-9]* ft: [0-9]*' "$log" || true)
    last=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n1 || true)
    say "$(basename "$log"): ${first:-no start} ... ${last:-no end}"
done
mapfile -t artifacts < <(find "$faults" -type f | sort)
if [ "$jobs" -gt 0 ]; then
    say "fuzzing: $runs runs in all, $(find "$soak/corpus" -type f | wc -l) inputs in the corpus," \
        "$fuzz_failed jobs failed, ${#artifacts[@]} faulty inputs kept"
fi
for artifact in ${artifacts[@]+"${artifacts[@]}"}; do
    say "  replay: $fuzzer $artifact"
done

storm_line=
if [ -n "$storm_pid" ]; then
    storm_line=$(grep -m1 -o '[0-9]* runs, [0-9]* events.*program ends' "$soak/storm.log" || true)
    say "event storm: ${storm_line:-no summary}; $(grep -c '^PASS .*storm(' "$soak/storm.log" || true) storm passed, $(grep -c '^FAIL' "$soak/storm.log" || true) failed (status $storm_status)"
    grep -A3 '^FAIL' "$soak/storm.log" || true
fi
say "took ${elapsed} s"

# The scale cases, once the storm and the fuzzing have the cores back.
scale_cases=0 scale_failed=0
scale_case() {
    local name=$1
    shift
    scale_cases=$((scale_cases + 1))
    if ! "$@" >"$soak/scale.log" 2>&1; then
        scale_failed=$((scale_failed + 1))
        say "  scale case failed: $name"
        tail -n 20 "$soak/scale.log"
    fi
}
# The real program on xcb, with the environment variables given (NAME=VALUE):
# still running after 5 s with a window on the screen.
shows_and_lives() {
    env "$@" QT_QPA_PLATFORM=xcb "$PWD/$build/velistra" >/dev/null 2>"$soak/program.log" &
    local pid=$!
    local shown=
    for _ in $(seq 50); do
        sleep 0.1
        xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && shown=yes
    done
    local alive=
    kill -0 "$pid" 2>/dev/null && alive=yes
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$shown" ] && [ -n "$alive" ] || { cat "$soak/program.log"; return 1; }
}
factors="1 1.25 1.5 1.75 2 2.25 2.5 2.75 3"
if [ "$scale_rounds" -gt 0 ]; then
    say "scale cases: $scale_rounds rounds"
    . tests/xvfb.sh
    start_xvfb "$soak" 1920x1080
    for ((round = 0; round < scale_rounds; round++)); do
        for factor in $factors; do
            scale_case "every window at $factor in process" env QT_SCALE_FACTOR="$factor" \
                QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/offscreen_screen.json" \
                "$PWD/$build/forms/tests/scales_tests"
            xprop -root -remove RESOURCE_MANAGER
            scale_case "the program at $factor on Xvfb" shows_and_lives QT_SCALE_FACTOR="$factor"
        done
        for dpi in 120 144 168 192 216 240 264 288; do
            xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
            scale_case "the program at Xft.dpi $dpi on Xvfb" shows_and_lives
        done
    done
    stop_xvfb
    say "scale cases: $scale_cases run, $scale_failed failed"
fi

say "coverage of the fuzzed files by the corpus"
tools/fuzz_coverage.sh about/tests/fuzz/corpus "$soak/corpus"

# The registry cases under Wine, each round in fresh Wine prefixes.
registry_status=0
if [ "$registry_rounds" -gt 0 ]; then
    say "registry cases under Wine: $registry_rounds rounds (log $soak/registry.log)"
    cmake --preset default >/dev/null
    ctest --preset default -R '^windows[.](sysinfo_win32_tests|e2e[.]sysinfo)$' \
        --no-tests=error --repeat until-fail:"$registry_rounds" --output-on-failure >"$soak/registry.log" 2>&1 ||
        registry_status=$?
    say "registry cases: $(grep -E -m1 'tests passed|No tests' "$soak/registry.log" || echo 'no summary')" \
        "(status $registry_status)"
    grep -E '^FAIL|FAILED' "$soak/registry.log" || true
fi

if [ "$fuzz_failed" -ne 0 ] || [ ${#artifacts[@]} -ne 0 ] || [ "$storm_status" -ne 0 ] ||
   [ "$registry_status" -ne 0 ] || [ "$scale_failed" -ne 0 ]; then
    say "the soak found faults"
    exit 1
fi
say "no faults"
