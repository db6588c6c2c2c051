// One press of "VAI" as the engine sees it: DrawAnswer over the program's own
// generator, with a question selected and with none. The counter "allocs"
// is the number of heap allocations per call; the catalogue is constant data,
// so it must read 0.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/allocation_count.h"
#include "engine/catalogue.h"
#include "engine/draw.h"
#include "engine/program_random.h"

namespace {

using velistra::bench::AllocationCount;

void ReportAllocations(benchmark::State &state, std::uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_DrawAnswerSelected(benchmark::State &state) {
    velistra::ProgramRandom random;
    int question = 0;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        auto posting = velistra::DrawAnswer(question, random);
        benchmark::DoNotOptimize(posting);
        question = question == velistra::kLastQuestion ? velistra::kFirstQuestion : question + 1;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DrawAnswerSelected);

void BM_DrawAnswerNothingSelected(benchmark::State &state) {
    velistra::ProgramRandom random;
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        auto posting = velistra::DrawAnswer(std::nullopt, random);
        benchmark::DoNotOptimize(posting);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_DrawAnswerNothingSelected);

}  // namespace

BENCHMARK_MAIN();
