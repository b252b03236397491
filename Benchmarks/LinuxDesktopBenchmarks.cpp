// The Linux desktop layer against a real zenity (GTK 3) Save dialog. Needs a desktop
// session with the accessibility bus; run it through the desktop harness:
//   scripts/desktop-test.sh --run build/bench/Benchmarks/LinuxDesktopBenchmarks
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "LinuxAccessibility/LibAtspiSource.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

extern char** environ;

namespace {

using namespace wayrune;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double wallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string folder() {
    const auto path = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") / "bench";
    fs::create_directories(path);
    std::ofstream(path / "a.txt") << "a";
    return path.string();
}

pid_t startZenity(const std::string& where) {
    std::vector<std::string> arguments{"zenity",      "--file-selection",
                                       "--save",      "--title",
                                       "Save report", "--filename=" + where + "/report.txt"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawnp(&pid, "zenity", nullptr, nullptr, argv.data(), environ);
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Steps a virtual loop in real time until `done` or the deadline.
template <class Done>
bool runUntil(VirtualLoop& loop, VirtualClock& clock, double seconds, Done done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.advance(std::max(0.0, wallNow() - clock.now()));
    }
    return true;
}

// One pass of the tree scanner over the dialog, as every detection pass makes, with the
// bus requests it makes.
void BM_ScannerPassGtk3Save(benchmark::State& state) {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    auto source = std::make_unique<LibAtspiSource>();
    auto* bus = source.get();
    SystemPanelAXDriver driver(
        loop, std::move(source),
        X11Session::open([&loop](std::function<void()> work) { loop.post(std::move(work)); }),
        SystemPanelAXDriver::Options{fs::temp_directory_path().string(), 0, nullptr, true});
    const auto pid = startZenity(folder());
    std::optional<AXNodeRef> window;
    runUntil(loop, clock, 5.0, [&] {
        const auto windows = driver.windows(pid);
        if (windows && !windows->empty() &&
            driver.attributes(windows->front()).identifier == "save-panel") {
            window = windows->front();
        }
        return window.has_value();
    });
    if (!window) {
        state.SkipWithError("no zenity dialog on the accessibility bus");
        stop(pid);
        return;
    }
    const AXTreeScanner scanner;
    std::size_t nodes = 0;
    const auto before = bus->requestsMade();
    std::int64_t passes = 0;
    for (auto _ : state) {
        const auto result = scanner.scan(*window, driver);
        nodes = result.buttons.size() + result.textFields.size() + result.staticTexts.size();
        benchmark::DoNotOptimize(result);
        ++passes;
    }
    state.counters["controls"] = static_cast<double>(nodes);
    if (passes > 0)
        state.counters["requests"] = static_cast<double>(bus->requestsMade() - before) / passes;
    stop(pid);
}
BENCHMARK(BM_ScannerPassGtk3Save)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the bus's activation of a new zenity dialog to the bridge's "appeared".
void BM_DetectionFromActivation(benchmark::State& state) {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    AXPanelBridgeOptions options;
    options.worker = std::make_shared<InlineWorkerExecutor>();
    AXPanelBridge bridge(loop, clock, options);
    std::optional<Clock::time_point> appeared;
    bridge.setEventHandler([&](const PanelEvent& event) {
        if (event.get<PanelEvent::Appeared>() && !appeared)
            appeared = Clock::now();
    });
    if (!bridge.driver().isProcessTrusted()) {
        state.SkipWithError("the session is not trusted (no X11, XTest or accessibility bus)");
        return;
    }
    bridge.start();
    LibAtspiSource watcher;
    std::optional<Clock::time_point> activated;
    std::int32_t watched = 0;
    watcher.setEventHandler([&](const AtspiEvent& event) {
        if (event.type == "window:activate" && event.pid == watched && !activated)
            activated = Clock::now();
    });
    watcher.listen();
    const auto where = folder();
    for (auto _ : state) {
        activated.reset();
        appeared.reset();
        const auto pid = startZenity(where);
        watched = pid;
        const bool seen = runUntil(loop, clock, 8.0, [&] { return activated && appeared; });
        stop(pid);
        runUntil(loop, clock, 2.0, [&] { return bridge.activePanels().empty(); });
        if (!seen) {
            state.SkipWithError("the dialog was not detected");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*appeared - *activated).count());
    }
}
BENCHMARK(BM_DetectionFromActivation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
