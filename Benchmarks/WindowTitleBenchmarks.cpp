// Figures for cleaning window titles on the capture worker: splitting a long title into
// its segments, and the whole cleaning of a title at the length limit and beyond it.
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/WindowTitleBenchmarks
#include <benchmark/benchmark.h>

#include <string>

#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/WindowTitle/WindowTitleContextProvider.hpp"

namespace wayrune {
namespace {

std::string titleOf(std::size_t bytes) {
    std::string title;
    while (title.size() < bytes)
        title += "part — ";
    return title + "main.cpp — wayrune — Visual Studio Code";
}

// Splitting is linear: the time per byte stays flat from 4 KB to 400 KB.
void BM_SegmentsOfALongTitle(benchmark::State& state) {
    const std::string title = titleOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCleaning::segments(title));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * title.size()));
}
BENCHMARK(BM_SegmentsOfALongTitle)->Arg(4'000)->Arg(40'000)->Arg(400'000);

// The whole cleaning: 16 KB is just under the limit; 40 KB and 400 KB are refused at once.
void BM_NormalizedTitle(benchmark::State& state) {
    const std::string title = titleOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            WindowTitleContextProvider::normalizedTitle(title, "com.microsoft.VSCode", "Code"));
    }
}
BENCHMARK(BM_NormalizedTitle)->Arg(16'000)->Arg(40'000)->Arg(400'000);

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
