// Figures for the coordinator on the real memory store holding 50,000 rules: from a
// dialog's appearance to the bar being shown (captures answered at once), and learning
// after a confirmed Save.
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/CoordinatorBenchmarks
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/SQLiteDatabase.hpp"
#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

#include "SeededUuids.hpp"

namespace wayrune {
namespace {

using Clock = std::chrono::steady_clock;

// ---- The services around the coordinator, answering at once ----

class InstantBrowser final : public ContextProviderProtocol {
public:
    std::string identifier() const override { return "bench"; }
    bool canHandle(std::string_view) const override { return true; }
    std::optional<ContextSnapshot> captureContext(const HostAppInfo& app, const AppSettings&,
                                                  const CancelToken&) const override {
        ContextSnapshot snapshot;
        snapshot.app = app;
        snapshot.category = AppCategory::browser;
        snapshot.url = "https://" + host + "/projects/p1/page";
        snapshot.primaryKey = ContextKey{AppCategory::browser, ContextSourceType::domain, "", host};
        snapshot.captureMethod = "benchmark";
        snapshot.capturedAt = 0;
        return snapshot;
    }
    std::string host = "site1.example.com";
};

class NoFinderWindows final : public FinderWindowProviderProtocol {
public:
    std::vector<FinderWindowInfo> openFinderWindows(const CancelToken&) const override {
        return {};
    }
};

// A bridge that is running and whose jumps land at once.
class InstantBridge final : public PanelBridgeProtocol {
public:
    bool isRunning() const override { return true; }
    std::optional<ActivePanelInfo> activePanel() const override { return std::nullopt; }
    std::optional<HostAppInfo> lastHostApp() const override { return std::nullopt; }
    void setEventHandler(EventHandler handler) override { this->handler = std::move(handler); }
    void start() override {}
    void stop() override {}
    std::optional<FilenameSnapshot> snapshotFilename(const Uuid&) override { return std::nullopt; }
    bool isUserTyping(const Uuid&, double) override { return false; }
    Task<JumpOutcome> jump(Uuid, std::string path, bool) override {
        UndoEntry undo;
        undo.previousDirectory = "/";
        undo.jumpedTo = path;
        co_return JumpOutcome::succeeded(path, undo, true);
    }
    Task<JumpOutcome> undoLastJump(Uuid) override { co_return JumpOutcome::panelGone(); }
    std::optional<UndoEntry> undoEntry(const Uuid&) const override { return std::nullopt; }

    EventHandler handler;
};

class RecordingBar final : public FloatingHUDProtocol {
public:
    bool isVisible() const override { return visible; }
    std::optional<HUDState> currentState() const override { return state; }
    void setActionHandler(ActionHandler) override {}
    void show(const HUDState& shown, const PanelRect&, AppSettings::HUDEdge) override {
        state = shown;
        visible = true;
        ++shows;
    }
    void update(const HUDState& updated) override { state = updated; }
    void reposition(const PanelRect&) override {}
    void hide() override { visible = false; }

    bool visible = false;
    std::optional<HUDState> state;
    int shows = 0;
};

class GrantedPermissions final : public PermissionManagerProtocol {
public:
    Task<PermissionGrantState> state(PermissionKind) override {
        co_return PermissionGrantState::granted;
    }
    Task<PermissionReport> report(AppSettings) override { co_return PermissionReport{}; }
    Task<PermissionGrantState> request(PermissionKind) override {
        co_return PermissionGrantState::granted;
    }
    Task<void> openSystemSettings(PermissionKind) override { co_return; }
};

class NoUpdates final : public UpdateServiceProtocol {
public:
    Task<UpdateCheckResult> checkForUpdates(std::string) override { co_return UpdateCheckResult{}; }
};

class QuietDesktop final : public CoordinatorWorkspace {
public:
    std::optional<std::string> frontmostBundleID() override { return std::nullopt; }
    bool isApplicationRunning(std::string_view) override { return false; }
    bool isThisApplicationActive() override { return false; }
    std::int32_t thisProcessID() override { return 1; }
    Token addActivationObserver(ActivationListener) override { return 1; }
    void removeActivationObserver(Token) override {}
    bool openURL(const std::string&) override { return false; }
    std::string systemVersion() override { return "bench"; }
};

class NoPasteboard final : public GeneralPasteboard {
public:
    bool setPlainText(const std::string&) override { return false; }
};

// ---- The world: a database of 50,000 rules and a running coordinator over it ----

class World {
public:
    static constexpr int ruleCount = 50'000;
    static constexpr std::int32_t hostPID = 100;

    World() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wayrune-coordinator-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
        for (int i = 0; i < 50; ++i) {
            folders.push_back((root / ("Folder " + std::to_string(i))).string());
            std::filesystem::create_directories(folders.back());
        }
        const std::string url = SQLiteDatabase::fileURL(root / "memory.sqlite");
        fill(url);
        engine = std::make_shared<SQLiteMemoryEngine>(loop, url,
                                                      MemoryStore::Dependencies{wallClock, uuids});

        SettingsDependencies settingsDependencies;
        settingsDependencies.memoryEngine = engine.get();
        settingsDependencies.updateService = &updates;
        settingsDependencies.permissionManager = permissions.get();
        settingsDependencies.appVersion = "bench";
        store = std::make_shared<SettingsStore>(settingsDependencies, defaults,
                                                SettingsStore::Runtime{loop, wallClock, uuids});

        AppDependencies dependencies;
        dependencies.memoryEngine = engine;
        dependencies.contextProvider = browser;
        dependencies.finderWindowProvider = std::make_shared<NoFinderWindows>();
        dependencies.panelBridge = bridge;
        dependencies.floatingHUD = bar;
        dependencies.permissionManager = permissions;
        dependencies.frontmostPID = [] { return std::optional<std::int32_t>(hostPID); };
        dependencies.suggestedPathPrefix = [](std::string_view) { return std::nullopt; };
        CoordinatorRuntime runtime{loop,
                                   worker,
                                   wallClock,
                                   uuids,
                                   desktop,
                                   clipboard,
                                   systemFileSystemProbe(),
                                   AppBundle::main(),
                                   {},
                                   {}};
        coordinator = WayruneCoordinator::create(std::move(dependencies), store, runtime);
        coordinator->start();
        settle();
    }

    ~World() {
        coordinator->stop();
        coordinator.reset();
        settle();
        store.reset();
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    ActivePanelInfo panel(int number) {
        ActivePanelInfo info;
        Uuid::Bytes bytes{};
        bytes[12] = static_cast<std::uint8_t>(number >> 24);
        bytes[13] = static_cast<std::uint8_t>(number >> 16);
        bytes[14] = static_cast<std::uint8_t>(number >> 8);
        bytes[15] = static_cast<std::uint8_t>(number);
        info.id = Uuid(bytes);
        info.action = PanelActionType::save;
        info.host = HostAppInfo{"com.google.Chrome", "Google Chrome", hostPID};
        info.currentDirectory = folders[1];
        return info;
    }

    void emit(const PanelEvent& event) { bridge->handler(event); }

    // Runs the loop until `done`, waiting for the store's thread. A worker withdraws its
    // announcement just after its post, so the count can lag: wait in short steps.
    template <typename Done>
    void runUntil(Done done) {
        while (!done()) {
            loop.runUntilIdle();
            if (!done()) {
                loop.waitForPost(0.0002);
            }
        }
    }
    void settle() {
        runUntil(
            [&] { return loop.pendingPosts() == 0 && loop.outstandingCrossThreadPosts() == 0; });
    }

    VirtualLoop loop;
    InlineWorkerExecutor worker;
    SystemWallClock wallClock;
    SeededUuids uuids;
    std::filesystem::path root;
    std::vector<std::string> folders;
    std::shared_ptr<SQLiteMemoryEngine> engine;
    std::shared_ptr<InstantBrowser> browser = std::make_shared<InstantBrowser>();
    std::shared_ptr<InstantBridge> bridge = std::make_shared<InstantBridge>();
    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
    std::shared_ptr<GrantedPermissions> permissions = std::make_shared<GrantedPermissions>();
    NoUpdates updates;
    InMemoryKeyValueStore defaults;
    QuietDesktop desktop;
    NoPasteboard clipboard;
    std::shared_ptr<SettingsStore> store;
    std::shared_ptr<WayruneCoordinator> coordinator;

private:
    // Domain rules of 25,000 sites on both sides, recent folders that exist.
    void fill(const std::string& url) {
        MemoryStore filler(url, MemoryStore::Dependencies{wallClock, uuids});
        std::mt19937 random(7);
        const double now = wallClock.now();
        filler.database().inTransaction([&] {
            for (int i = 0; i < ruleCount; ++i) {
                MemoryRule rule;
                rule.id = uuids.next();
                rule.action = i % 2 == 0 ? PanelActionType::save : PanelActionType::open;
                rule.contextKey = {AppCategory::browser, ContextSourceType::domain, "",
                                   "site" + std::to_string(i / 2) + ".example.com"};
                rule.folderPath = folders[random() % folders.size()];
                rule.hitCount = 1 + static_cast<std::int64_t>(random() % 50);
                rule.createdAt = now - static_cast<double>(random() % 10'000'000);
                rule.lastUsedAt = rule.createdAt;
                filler.insertRuleRow(rule);
            }
            for (std::size_t i = 0; i < folders.size(); ++i) {
                filler.recordRecentFolder(folders[i], now - static_cast<double>(i));
            }
        });
    }
};

World& world() {
    static World instance;
    return instance;
}

// From the bridge's `appeared` to the bar's `show`: capture, resolution, decision and the
// automatic jump. The lists that follow and the dismissal are not timed.
void BM_AppearedToBarShown(benchmark::State& state) {
    World& w = world();
    int number = 1;
    for (auto _ : state) {
        const ActivePanelInfo info = w.panel(number++);
        w.browser->host = "site" + std::to_string(number % 25'000) + ".example.com";
        const int showsBefore = w.bar->shows;
        const auto start = Clock::now();
        w.emit(PanelEvent::appeared(info));
        w.runUntil([&] { return w.bar->shows > showsBefore; });
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        w.settle();
        w.emit(PanelEvent::dismissed(info.id, false, std::nullopt));
        w.settle();
    }
}
BENCHMARK(BM_AppearedToBarShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// From a confirmed Save's dismissal to the rule being stored.
void BM_LearnAfterConfirmedSave(benchmark::State& state) {
    World& w = world();
    int number = 1'000'000;
    for (auto _ : state) {
        const ActivePanelInfo info = w.panel(number++);
        w.browser->host = "site" + std::to_string(number % 25'000) + ".example.com";
        w.emit(PanelEvent::appeared(info));
        w.settle();
        const std::string folder = w.folders[static_cast<std::size_t>(number) % w.folders.size()];
        const auto start = Clock::now();
        w.emit(PanelEvent::dismissed(info.id, true, folder));
        w.settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_LearnAfterConfirmedSave)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
