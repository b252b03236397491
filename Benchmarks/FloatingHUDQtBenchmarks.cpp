// Showing a new state on the real bar until the window has painted, on Qt's offscreen
// platform (or the X server of the session it runs in): build the row, measure it with
// the real fonts, place and paint both windows. Target: < 16 ms, one frame, the first
// show of a process included. Needs the application's libraries (WAYRUNE_BUILD_APP).
#include <benchmark/benchmark.h>

// Ours first: the runtime's Signal::emit must be read before Qt defines its emit macro.
#include "FloatingHUD/Qt/QtFloatingHUD.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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

// The first show of a process: a new process each time, which shows the bar once and
// reports how long that took. Fonts, icon files and windows are fresh in each; the
// prepared one has the start-up preparation of the program behind it.
constexpr const char* firstShowFlag = "--first-show=";

double firstShowInChild(bool prepared) {
    // This program again (the shell popen starts is not it).
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + self + "' " + firstShowFlag + (prepared ? "prepared" : "cold");
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
        return -1;
    }
    double seconds = -1;
    if (std::fscanf(child, "%lf", &seconds) != 1) {
        seconds = -1;
    }
    return pclose(child) == 0 ? seconds : -1;
}

void BM_FirstShowOfAProcess(benchmark::State& run, bool prepared) {
    for (auto _ : run) {
        const double seconds = firstShowInChild(prepared);
        if (seconds < 0) {
            run.SkipWithError("the child process failed");
            break;
        }
        run.SetIterationTime(seconds);
    }
}
BENCHMARK_CAPTURE(BM_FirstShowOfAProcess, cold, false)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShowOfAProcess, prepared, true)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// In the child: the bar's first show, from `show` to both windows painted, in seconds.
int showOnce(bool prepared) {
    VirtualLoop loop;
    QtFloatingHUD hud(loop);
    if (prepared) {
        hud.prepare();
        QApplication::processEvents();
    }
    QElapsedTimer timer;
    timer.start();
    hud.controller().show(state(0), {100, 300, 600, 250}, AppSettings::HUDEdge::automatic);
    loop.runUntilIdle();
    hud.windows().mainBar()->panel().repaint();
    hud.windows().previewBar()->panel().repaint();
    QApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    hud.controller().hide();
    std::printf("%.9f\n", seconds);
    return 0;
}

}  // namespace
}  // namespace wayrune

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc == 2 &&
        std::strncmp(argv[1], wayrune::firstShowFlag, std::strlen(wayrune::firstShowFlag)) == 0) {
        return wayrune::showOnce(
            std::strcmp(argv[1] + std::strlen(wayrune::firstShowFlag), "prepared") == 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
