// The floating bar's row for a full state: every element, text and preview, as each
// render builds it, and its layout with a fixed-width text measurer. Target: < 0.1 ms.
#include <benchmark/benchmark.h>

#include "FloatingHUD/Content/FloatingHUDView.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"

namespace wayrune {
namespace {

HUDState fullState() {
    HUDState state;
    state.action = PanelActionType::save;
    state.contextLabel = "docs.example.com";
    state.contextKey = ContextKey::domain("docs.example.com");
    state.decision = TriggerDecision::suggestOnly;
    state.primary = FolderCandidate("/home/user/Projects/Reports", "Reports",
                                    FolderCandidate::Source::rule, ConfidenceTier::medium, true);
    state.canUndo = true;
    state.canEnableWeChatOCR = true;
    state.canPromoteToPathPrefix = true;
    for (int i = 0; i < 6; ++i) {
        state.recentFolders.emplace_back("/home/user/Projects/Folder " + std::to_string(i),
                                         std::nullopt, FolderCandidate::Source::recent,
                                         ConfidenceTier::low, true);
    }
    for (int i = 0; i < 5; ++i) {
        state.finderWindows.push_back({"/home/user/Window " + std::to_string(i), "", i});
        state.favorites.emplace_back(Uuid{}, "/home/user/Favourite " + std::to_string(i),
                                     std::nullopt, i, 0);
    }
    state.statusMessage = "Jumped to Reports";
    return state;
}

class FixedWidthMeasurer final : public HUDTextMeasurer {
public:
    double width(std::string_view text, const HUDFont& font) const override {
        return static_cast<double>(text.size()) * font.size * 0.55;
    }
    double lineHeight(const HUDFont& font) const override { return font.size * 1.25; }
};

void BM_MainRowForFullState(benchmark::State& run) {
    const FloatingHUDView view;
    const auto state = fullState();
    for (auto _ : run) {
        benchmark::DoNotOptimize(view.mainRow(state));
    }
}
BENCHMARK(BM_MainRowForFullState)->Unit(benchmark::kMicrosecond);

void BM_MainRowAndLayoutForFullState(benchmark::State& run) {
    const FloatingHUDView view;
    const FixedWidthMeasurer measurer;
    const auto state = fullState();
    for (auto _ : run) {
        const auto row = view.mainRow(state);
        benchmark::DoNotOptimize(HUDRowLayout::compute(row, measurer));
    }
}
BENCHMARK(BM_MainRowAndLayoutForFullState)->Unit(benchmark::kMicrosecond);

void BM_RuleMenuEntries(benchmark::State& run) {
    const FloatingHUDView view;
    const auto state = fullState();
    for (auto _ : run) {
        benchmark::DoNotOptimize(view.ruleActionEntries(state, {}));
    }
}
BENCHMARK(BM_RuleMenuEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
