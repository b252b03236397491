// A browser capture of a real Firefox ESR showing a page of a loopback server: the
// providers as the application wires them, over the dialog bridge's driver and its
// accessibility bus. Needs a desktop session; run it through the desktop harness:
//   scripts/desktop-test.sh --run build/bench/Benchmarks/BrowserCaptureBenchmarks
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "DesktopBenchmarkSupport.hpp"
#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"
#include "PanelBridge/Driver/SystemPanelAXDriver.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "WayruneApp/Container/ContextAccessibility.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

extern char** environ;

namespace {

using namespace wayrune;
using namespace wayrune::benchmarks;
namespace fs = std::filesystem;

// The page, served on its own thread without keep-alive.
class PageServer {
public:
    PageServer() {
        server.Get("/docs/guide.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Connection", "close");
            response.set_content(
                "<html><head><title>Wayrune docs</title></head><body><h1>Guide</h1></body></html>",
                "text/html");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~PageServer() {
        server.stop();
        thread.join();
    }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/docs/guide.html";
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Firefox ESR on a fresh profile that opens straight on the page.
pid_t startFirefox(const std::string& url) {
    const auto profile =
        fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") / "bench-firefox";
    fs::create_directories(profile);
    std::ofstream(profile / "user.js")
        << "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
           "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
           "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
           "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
           "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
           "user_pref(\"app.update.disabledForTesting\", true);\n"
           "user_pref(\"network.connectivity-service.enabled\", false);\n";
    std::vector<std::string> arguments{
        "env", "GNOME_ACCESSIBILITY=1", "firefox-esr", "-profile", profile, "-no-remote", url};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "env", nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

// The desktop with Firefox showing the page, and the providers reading it.
struct FirefoxDesktop {
    VirtualClock clock{wallNow()};
    VirtualLoop loop{clock};
    SystemPanelAXDriver driver{loop};
    CompositeContextProvider providers{std::make_shared<const WeChatOCRProvider>(),
                                       contextAccessibility(loop, driver)};
    SystemWorkspace workspace{loop};
    PageServer server;
    pid_t firefox = 0;
    std::optional<HostAppInfo> host;

    std::optional<ContextSnapshot> capture() const {
        return providers.captureContext(*host, AppSettings{}, CancelToken{});
    }

    // The requests made on the bus so far (beneath the source that keeps what GTK 3 said).
    std::uint64_t requests() {
        AtspiSource* source = driver.tree() ? &driver.tree()->source() : nullptr;
        if (auto* caching = dynamic_cast<CachingAtspiSource*>(source))
            source = &caching->source();
        const auto* bus = dynamic_cast<LibAtspiSource*>(source);
        return bus ? bus->requestsMade() : 0;
    }

    // Why the desktop is not ready, or nothing once Firefox is in front and the capture
    // reads the page's address.
    std::optional<std::string> start() {
        if (!driver.isProcessTrusted())
            return "the session is not trusted (no X11, XTest or accessibility bus)";
        firefox = startFirefox(server.url());
        if (firefox <= 0)
            return "firefox-esr cannot be started";
        const bool ready = runUntil(loop, clock, 20.0, [&] {
            const auto front = workspace.frontmostApplication();
            if (!front || front->pid != firefox)
                return false;
            host = HostAppInfo{front->bundleID.value_or(""), front->localizedName.value_or(""),
                               front->pid};
            const auto snapshot = capture();
            return snapshot && snapshot->url == server.url();
        });
        if (!ready)
            return "Firefox did not show the page's address within 20 s";
        return std::nullopt;
    }

    ~FirefoxDesktop() { stop(firefox); }
};

// One capture read on the bus's own thread: the Accessibility round trips alone.
void BM_FirefoxCaptureOnTheBusThread(benchmark::State& state) {
    FirefoxDesktop desktop;
    if (const auto problem = desktop.start()) {
        state.SkipWithError(problem->c_str());
        return;
    }
    const auto before = desktop.requests();
    for (auto _ : state) {
        const auto snapshot = desktop.capture();
        if (!snapshot || !snapshot->url) {
            state.SkipWithError("a capture missed the page's address");
            break;
        }
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["requests"] = benchmark::Counter(
        static_cast<double>(desktop.requests() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirefoxCaptureOnTheBusThread)->Unit(benchmark::kMillisecond)->Iterations(50);

// One capture as the application runs it: on a worker, each read handed to the thread
// that owns the bus, here a loop that runs posted work as soon as it arrives.
void BM_FirefoxCaptureFromAWorker(benchmark::State& state) {
    FirefoxDesktop desktop;
    if (const auto problem = desktop.start()) {
        state.SkipWithError(problem->c_str());
        return;
    }
    const auto before = desktop.requests();
    for (auto _ : state) {
        std::optional<ContextSnapshot> snapshot;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            snapshot = desktop.capture();
            done = true;
        });
        while (!done)
            desktop.loop.runUntilIdle();
        worker.join();
        if (!snapshot || !snapshot->url) {
            state.SkipWithError("a capture missed the page's address");
            break;
        }
    }
    state.counters["requests"] = benchmark::Counter(
        static_cast<double>(desktop.requests() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirefoxCaptureFromAWorker)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
