// The Linux desktop layer against a real zenity (GTK 3) Save dialog. Needs a desktop
// session with the accessibility bus; run it through the desktop harness:
//   scripts/desktop-test.sh --run build/bench/Benchmarks/LinuxDesktopBenchmarks
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "DesktopBenchmarkSupport.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

extern char** environ;

namespace {

using namespace wayrune;
using namespace wayrune::benchmarks;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// The main loop in real time, as the application's is: timers fall due on the steady
// clock, so the pauses between a jump's steps last as long as they do for the user (a
// virtual loop stepped after the fact would shorten every pause set after slow work).
class RealTimeLoop final : public MainLoop {
public:
    void post(Work work) override {
        const std::lock_guard lock(mutex);
        posts.push_back(std::move(work));
    }
    TimerHandle after(double delay, Work work) override { return add(delay, 0, std::move(work)); }
    TimerHandle every(double interval, Work work) override {
        return add(interval, interval, std::move(work));
    }
    bool isMainThread() const override { return std::this_thread::get_id() == owner; }
    double now() const override {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }

    // Runs posted work and due timers until `done` or the deadline.
    template <class Done>
    bool runUntil(double seconds, Done done) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline)
                return false;
            runDue();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

private:
    struct Timer {
        double interval = 0;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Work work;
    };

    TimerHandle add(double delay, double interval, Work work) {
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        const std::lock_guard lock(mutex);
        timers.emplace(std::make_pair(now() + (delay > 0 ? delay : 0), sequence++),
                       Timer{interval, cancelled, std::move(work)});
        return TimerHandle(cancelled);
    }

    void runDue() {
        std::deque<Work> ready;
        {
            const std::lock_guard lock(mutex);
            ready.swap(posts);
        }
        for (auto& work : ready)
            work();
        for (;;) {
            Timer timer;
            {
                const std::lock_guard lock(mutex);
                if (timers.empty() || timers.begin()->first.first > now())
                    return;
                timer = std::move(timers.extract(timers.begin()).mapped());
            }
            if (timer.cancelled->load())
                continue;
            timer.work();
            if (timer.interval > 0 && !timer.cancelled->load()) {
                const std::lock_guard lock(mutex);
                timers.emplace(std::make_pair(now() + timer.interval, sequence++),
                               std::move(timer));
            }
        }
    }

    std::thread::id owner = std::this_thread::get_id();
    std::mutex mutex;
    std::deque<Work> posts;                                    // guarded by mutex
    std::map<std::pair<double, std::uint64_t>, Timer> timers;  // guarded by mutex
    std::uint64_t sequence = 0;                                // guarded by mutex
};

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

// The jump's outcome and when it came, as soon as it comes (the loop runs on afterwards).
Task<JumpOutcome> timed(Task<JumpOutcome> jump, Clock::time_point& ended) {
    JumpOutcome outcome = co_await std::move(jump);
    ended = Clock::now();
    co_return outcome;
}

// A complete jump of the bridge in a zenity Save dialog, from its start (the checks before
// Command-Shift-G, then the sheet, the path, Go) to the landing checked and "report.txt"
// put back; back and forth between two folders.
void BM_JumpGtk3SaveWithTheNameKept(benchmark::State& state) {
    RealTimeLoop loop;
    SystemWallClock clock;
    AXPanelBridgeOptions options;
    options.worker = std::make_shared<InlineWorkerExecutor>();
    AXPanelBridge bridge(loop, clock, options);
    std::optional<ActivePanelInfo> panel;
    bridge.setEventHandler([&](const PanelEvent& event) {
        if (const auto* appeared = event.get<PanelEvent::Appeared>())
            panel = appeared->panel;
    });
    if (!bridge.driver().isProcessTrusted()) {
        state.SkipWithError("the session is not trusted (no X11, XTest or accessibility bus)");
        return;
    }
    bridge.start();
    const auto where = folder();
    const std::array<std::string, 2> targets{where + "/one", where + "/two"};
    for (const auto& target : targets)
        fs::create_directories(target);
    const auto pid = startZenity(where);
    // GTK ignores what is done while it still loads a folder.
    const auto settle = [&] { loop.runUntil(0.6, [] { return false; }); };
    if (!loop.runUntil(8.0, [&] { return panel.has_value(); })) {
        state.SkipWithError("the dialog was not detected");
        stop(pid);
        return;
    }
    settle();
    std::size_t jumps = 0;
    for (auto _ : state) {
        const auto& target = targets[jumps++ % targets.size()];
        const auto started = Clock::now();
        auto ended = started;
        auto run = spawn(loop, timed(bridge.jump(panel->id, target, true, false), ended));
        const bool done = loop.runUntil(5.0, [&] { return run.isDone(); });
        const auto outcome = done ? std::optional<JumpOutcome>(run.result()) : std::nullopt;
        const auto* landed = outcome ? outcome->get<JumpOutcome::Succeeded>() : nullptr;
        if (!landed || landed->directory != target || !landed->filenameRestored) {
            state.SkipWithError("the jump did not land with the name kept");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        settle();
    }
    stop(pid);
}
BENCHMARK(BM_JumpGtk3SaveWithTheNameKept)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
