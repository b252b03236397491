// Showing a new state on the real bar until the window has painted, on Qt's offscreen
// platform: build the row, measure it with the real fonts, place and paint both windows.
// Target: < 16 ms, one frame. Needs the application's libraries (WAYRUNE_BUILD_APP).
#include <benchmark/benchmark.h>

// Ours first: the runtime's Signal::emit must be read before Qt defines its emit macro.
#include "FloatingHUD/Qt/QtFloatingHUD.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

#include <QApplication>

namespace wayrune {
namespace {

HUDState state(int variant) {
    HUDState s;
    s.action = PanelActionType::save;
    s.contextLabel = "docs.example.com";
    s.contextKey = ContextKey::domain("docs.example.com");
    s.decision = TriggerDecision::autoJump;
    s.canUndo = variant % 2 == 0;
    for (int i = 0; i < 4; ++i) {
        s.recentFolders.emplace_back(
            "/home/user/Projects/Folder " + std::to_string(variant * 10 + i), std::nullopt,
            FolderCandidate::Source::recent, ConfidenceTier::low, true);
    }
    s.finderWindows = {{"/home/user", "", 0}};
    s.statusMessage = "Jumped to Folder " + std::to_string(variant);
    return s;
}

void BM_ShowNewStateUntilPainted(benchmark::State& run) {
    VirtualLoop loop;
    QtFloatingHUD hud(loop);
    const PanelRect dialog{100, 300, 600, 250};
    const HUDState states[] = {state(0), state(1)};
    int next = 0;
    for (auto _ : run) {
        hud.controller().show(states[next], dialog, AppSettings::HUDEdge::automatic);
        next = 1 - next;
        loop.runUntilIdle();
        hud.windows().mainBar()->panel().repaint();
        hud.windows().previewBar()->panel().repaint();
        QApplication::processEvents();
    }
    hud.controller().hide();
}
BENCHMARK(BM_ShowNewStateUntilPainted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wayrune

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
