#!/usr/bin/env bash
# Line and branch coverage that a fuzz corpus reaches in the code the registry
# fuzz target drives (the decoding of a value, GetKeyValue and StartSysInfo,
# the in-memory registry). Builds the fuzz target once more with Clang's
# source-based coverage (-fprofile-instr-generate -fcoverage-mapping, no
# sanitizers) in build/fuzz-coverage, replays every input of the corpus
# folders once, and prints llvm-cov's report of those files.
#
#   tools/fuzz_coverage.sh [FOLDER...]
#
# The folders default to the seed corpus (about/tests/fuzz/corpus) and the
# soak's corpus (build/soak/corpus) when it exists. VELISTRA_COVERAGE_HTML=DIR
# also writes the annotated sources as HTML into DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

say() { printf '==> %s\n' "$*" >&2; }

build_dir=build/fuzz-coverage
files=(about/registry_value.cpp about/sysinfo.cpp about/tests/registry_memory.cpp)

folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
    folders=(about/tests/fuzz/corpus)
    [ -d build/soak/corpus ] && folders+=(build/soak/corpus)
fi

for tool in clang++ llvm-profdata-14 llvm-cov-14; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (tools/debian-packages.txt)" >&2; exit 1; }
done

say "building the fuzz target with coverage mapping in $build_dir"
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" \
    -DVELISTRA_BUILD_GUI=OFF -DBUILD_TESTING=ON -DVELISTRA_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j4 --target get_key_value_fuzz >/dev/null
fuzzer=$build_dir/about/tests/get_key_value_fuzz

profiles=$build_dir/profiles
rm -rf "$profiles"
mkdir -p "$profiles"
inputs=0
for folder in "${folders[@]}"; do
    inputs=$((inputs + $(find "$folder" -maxdepth 1 -type f | wc -l)))
done
say "replaying $inputs inputs from ${folders[*]}"
# -runs=0: every input of the folders once, and nothing new.
LLVM_PROFILE_FILE="$profiles/replay-%p.profraw" "$fuzzer" -runs=0 "${folders[@]}" \
    >"$profiles/replay.log" 2>&1 || { cat "$profiles/replay.log" >&2; exit 1; }
llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/corpus.profdata"

sources=()
for file in "${files[@]}"; do
    sources+=("$root/$file")
done
llvm-cov-14 report "$fuzzer" -instr-profile="$profiles/corpus.profdata" "${sources[@]}"
if [ -n "${VELISTRA_COVERAGE_HTML:-}" ]; then
    llvm-cov-14 show "$fuzzer" -instr-profile="$profiles/corpus.profdata" -format=html \
        -show-branches=count -output-dir="$VELISTRA_COVERAGE_HTML" "${sources[@]}"
    say "annotated sources in $VELISTRA_COVERAGE_HTML/index.html"
fi
