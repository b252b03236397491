// Label cleaning on the main thread: every control of every detection pass has its name
// cleaned, and any application names its objects as it likes. The hostile name is "_"
// then "ab " repeated (each space a candidate split); the argument is its length in bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"

namespace {

using namespace wayrune;

std::string spacedLabel(std::size_t bytes) {
    std::string label = "_";
    while (label.size() < bytes)
        label += "ab ";
    return label;
}

void BM_CleanLabelOfManySpaces(benchmark::State& state) {
    const auto label = spacedLabel(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(AXVocabulary::cleanLabel(label));
}
BENCHMARK(BM_CleanLabelOfManySpaces)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(100 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

// GTK 4's doubled label, the case that is cleaned.
void BM_CleanLabelOfAMnemonicButton(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AXVocabulary::cleanLabel("Open _Folder Open Folder"));
}
BENCHMARK(BM_CleanLabelOfAMnemonicButton);

}  // namespace

BENCHMARK_MAIN();
