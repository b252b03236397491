// Figures for the rules page over 50,000 remembered rules: one keystroke in the search
// field (the page's list recomputed for the new text, with and without a filter), and the
// first listing after the store's rules were reloaded, which rebuilds the search index.
// Then the same page after an import of 1,000,000 rules: a keystroke, and the store's whole
// reload as the main thread lives it ("main_ms", its CPU time per reload: the longest the
// window can go unanswered) against the reload's wall time, with the sorting, indexing and
// freeing on a worker pool as the program does, and all on the main thread.
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/RulesPageBenchmarks
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"
#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "SettingsUI/Rules/RulesPageModel.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

constexpr int ruleCount = 50'000;
constexpr int importedRuleCount = 1'000'000;

// The page never reaches these services while it searches; the store only needs them to
// exist.
class IdlePermissions final : public PermissionManagerProtocol {
public:
    Task<PermissionGrantState> state(PermissionKind) override {
        co_return PermissionGrantState::notDetermined;
    }
    Task<PermissionReport> report(AppSettings) override { co_return PermissionReport{}; }
    Task<PermissionGrantState> request(PermissionKind) override {
        co_return PermissionGrantState::notDetermined;
    }
    Task<void> openSystemSettings(PermissionKind) override { co_return; }
};

class IdleUpdates final : public UpdateServiceProtocol {
public:
    Task<UpdateCheckResult> checkForUpdates(std::string) override {
        throw WayruneError::unsupported("no update feed in the benchmark");
    }
};

class NoApplications final : public ApplicationRegistry {
public:
    std::optional<InstalledApplication> application(const std::string&) const override {
        return std::nullopt;
    }
};

class Nowhere final : public FilePanels,
                      public FileStore,
                      public DesktopServices,
                      public Clipboard {
public:
    std::optional<std::string> chooseDirectory(const std::string&) override { return {}; }
    std::optional<std::string> chooseJSONSaveFile(const std::string&, const std::string&) override {
        return {};
    }
    std::optional<std::string> chooseJSONOpenFile(const std::string&) override { return {}; }
    void writeAtomically(const std::string&, const std::string&) override {}
    std::string readAll(const std::string&) override { return {}; }
    OpenedFile openForReading(const std::string&) override { return {}; }
    bool openURL(const std::string&) override { return false; }
    bool openFolder(const std::string&) override { return false; }
    bool revealInFileManager(const std::string&) override { return false; }
    void setText(const std::string&) override {}
};

// Rules of every kind, from a fixed seed: sites and path prefixes, people and groups of
// three messengers (some names in Chinese), window titles and applications.
std::vector<MemoryRule> makeRules(int ruleCount) {
    std::mt19937_64 random(20261227);
    const std::vector<std::string> messengers{"org.telegram.desktop", "com.slack.Slack",
                                              "com.tencent.WeChat"};
    const std::vector<std::string> names{"Ann Lee", "项目组", "Ops Team", "王小明", "Design"};
    std::vector<MemoryRule> rules;
    rules.reserve(ruleCount);
    for (int i = 0; i < ruleCount; ++i) {
        const std::string n = std::to_string(i);
        MemoryRule rule;
        rule.id = Uuid::version4({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                  static_cast<std::uint8_t>(i >> 16), 1});
        switch (i % 5) {
            case 0:
                rule.contextKey = ContextKey::domain("site" + n + ".example.com");
                break;
            case 1:
                rule.contextKey =
                    ContextKey::urlPathPrefix("git" + n + ".example.org/team/repo" + n);
                break;
            case 2:
                rule.contextKey = ContextKey::group(names[random() % names.size()] + " " + n,
                                                    messengers[random() % messengers.size()]);
                break;
            case 3:
                rule.contextKey =
                    ContextKey::windowTitle("Quarterly Report " + n + ".docx",
                                            "org.libreoffice.LibreOffice", AppCategory::office);
                break;
            default:
                rule.contextKey = ContextKey::app("org.example.App" + n, AppCategory::creative);
                break;
        }
        rule.action = (i % 3 == 0) ? PanelActionType::open : PanelActionType::save;
        rule.folderPath = "/home/user/Projects/Client " + std::to_string(i % 700) + "/Assets/" + n;
        rule.isPinned = i % 17 == 0;
        rule.lastUsedAt = 1.7e9 - i;
        if (i % 11 == 0) {
            rule.note = "Archive of batch " + n;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

// A settings store holding the rules, and a rules page on it.
struct Page {
    // With `withWorker`, long searches run on a worker pool, as in the program.
    explicit Page(int ruleCount, bool withWorker = false) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wayrune-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root = pattern;
        memory = std::make_unique<SQLiteMemoryEngine>(
            loop, SQLiteDatabase::fileURL(root / "memory.sqlite"),
            MemoryStore::Dependencies{clock, uuids});
        SettingsDependencies dependencies;
        dependencies.memoryEngine = memory.get();
        dependencies.permissionManager = &permissions;
        dependencies.updateService = &updates;
        dependencies.appVersion = "1.0.0";
        store = std::make_unique<SettingsStore>(
            dependencies, defaults,
            SettingsStore::Runtime{loop, clock, uuids, systemFileSystemProbe(),
                                   withWorker ? &pool : nullptr});
        store->rules = makeRules(ruleCount);
        model = std::make_unique<RulesPageModel>(
            SettingsPageContext{*store, dialogs, nowhere, nowhere}, resolver);
    }
    ~Page() {
        model.reset();
        store.reset();
        memory.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
    VirtualClock clock;
    VirtualLoop loop{clock};
    SystemUuidGenerator uuids;
    std::unique_ptr<SQLiteMemoryEngine> memory;
    ThreadPoolWorkerExecutor pool;
    IdlePermissions permissions;
    IdleUpdates updates;
    InMemoryKeyValueStore defaults;
    Nowhere nowhere;
    NativeFileDialogHelper dialogs{nowhere, nowhere};
    NoApplications applications;
    RuleApplicationResolver resolver{applications};
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<RulesPageModel> model;
};

Page& page() {
    static Page shared(ruleCount);
    return shared;
}

Page& importedPage() {
    static Page shared(importedRuleCount);
    return shared;
}

Page& importedPageWithWorker() {
    static Page shared(importedRuleCount, true);
    return shared;
}

// Typing "client 42" one key at a time, then deleting it again: every step is one
// keystroke, and the list is recomputed for each.
void searchKeystrokes(benchmark::State& state, Page& shared, RuleFilter filter,
                      const std::string& typed) {
    RulesPageModel& model = *shared.model;
    model.setFilter(filter);
    model.filteredRuleIndices();  // the index is built once per list of rules
    std::vector<std::string> steps;
    for (std::size_t length = 1; length <= typed.size(); ++length) {
        steps.push_back(typed.substr(0, length));
    }
    for (std::size_t length = typed.size(); length-- > 0;) {
        steps.push_back(typed.substr(0, length));
    }
    std::size_t step = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        model.setSearchQuery(steps[step]);
        listed = model.filteredRuleIndices().size();
        benchmark::DoNotOptimize(listed);
        step = (step + 1) % steps.size();
    }
    state.counters["rules"] = static_cast<double>(shared.store->rules->size());
    model.clearSearch();
}

void BM_SearchKeystroke(benchmark::State& state, RuleFilter filter, std::string typed) {
    searchKeystrokes(state, page(), filter, typed);
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, all_ascii, RuleFilter::all, std::string("client 42"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, save_ascii, RuleFilter::save, std::string("client 42"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, pinned_chinese, RuleFilter::pinned, std::string("项目组"))
    ->Unit(benchmark::kMillisecond);

// Switching the filter segment with a query in the field.
void BM_FilterSwitch(benchmark::State& state) {
    RulesPageModel& model = *page().model;
    model.setSearchQuery("assets");
    std::size_t next = 0;
    for (auto _ : state) {
        model.setFilter(allCases<RuleFilter>()[next]);
        benchmark::DoNotOptimize(model.filteredRuleIndices().size());
        next = (next + 1) % allCases<RuleFilter>().size();
    }
    model.clearSearch();
    model.setFilter(RuleFilter::all);
}
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond);

// The first listing after the store reloaded its rules (after a pin, delete or import):
// the search index is rebuilt.
void BM_ListAfterReload(benchmark::State& state) {
    Page& shared = page();
    const std::vector<MemoryRule> rules = shared.store->rules.get();
    shared.model->setSearchQuery("report");
    for (auto _ : state) {
        shared.store->rules = rules;
        benchmark::DoNotOptimize(shared.model->filteredRuleIndices().size());
    }
    shared.model->clearSearch();
}
BENCHMARK(BM_ListAfterReload)->Unit(benchmark::kMillisecond);

// The index alone, without the copy of the list that a reload makes.
void BM_BuildSearchIndex(benchmark::State& state) {
    const std::vector<MemoryRule>& rules = page().store->rules.get();
    for (auto _ : state) {
        RuleSearchIndex index(rules);
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond);

// ---- After an import of 1,000,000 rules ----

double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The search itself, on the main thread as a list this long would cost it.
void BM_SearchKeystrokeAfterImport(benchmark::State& state) {
    searchKeystrokes(state, importedPage(), RuleFilter::all, "client 42");
}
BENCHMARK(BM_SearchKeystrokeAfterImport)->Unit(benchmark::kMillisecond);

// A keystroke as the program lives it: the search on the worker, until its result is
// listed; "main_ms" is what the main thread spent on it.
void BM_SearchKeystrokeAfterImportOnWorker(benchmark::State& state) {
    Page& shared = importedPageWithWorker();
    RulesPageModel& model = *shared.model;
    model.filteredRuleIndices();  // the new list, listed on the spot
    const std::string typed = "client 42";
    std::size_t step = 0;
    double mainSeconds = 0;
    for (auto _ : state) {
        const double before = threadCPUSeconds();
        model.setSearchQuery(typed.substr(0, step % typed.size() + 1));
        model.filteredRuleIndices();
        shared.loop.runUntilIdle();
        while (model.isSearching()) {
            shared.loop.waitForPost(10);
            shared.loop.runUntilIdle();
        }
        benchmark::DoNotOptimize(model.filteredRuleIndices().size());
        mainSeconds += threadCPUSeconds() - before;
        ++step;
    }
    state.counters["main_ms"] = 1000 * mainSeconds / static_cast<double>(state.iterations());
    model.clearSearch();
}
BENCHMARK(BM_SearchKeystrokeAfterImportOnWorker)->UseRealTime()->Unit(benchmark::kMillisecond);

// The memory store after the import, as the settings store's reload sees it: the rules in
// the store's order, handed over from a thread of its own (the copy made there stands in
// for reading the rows). The reload asks for nothing else.
class ImportedRulesEngine final : public MemoryEngineProtocol {
public:
    ImportedRulesEngine(MainLoop& loop, std::vector<MemoryRule> rules)
        : loop_(loop), rules_(std::move(rules)) {}

    Task<std::vector<MemoryRule>> allRules() override {
        auto copy = [this] { return rules_; };
        return thread_.run(loop_, copy);
    }
    Task<std::vector<FolderCandidate>> recentFolders(std::int64_t, CancelToken) override {
        co_return std::vector<FolderCandidate>{};
    }

    Task<ResolutionResult> resolve(ContextSnapshot, PanelActionType, AppSettings) override {
        throw unused();
    }
    Task<std::optional<MemoryRule>> recordSelection(ContextSnapshot, PanelActionType,
                                                    std::string) override {
        throw unused();
    }
    Task<std::vector<MemoryRule>> searchRules(std::string) override { throw unused(); }
    Task<void> upsertRule(MemoryRule) override { throw unused(); }
    Task<void> deleteRule(Uuid) override { throw unused(); }
    Task<void> setPinned(Uuid, bool) override { throw unused(); }
    Task<void> pinFolder(std::string, ContextKey, PanelActionType) override { throw unused(); }
    Task<MemoryRule> promoteToPathPrefix(Uuid, std::string) override { throw unused(); }
    Task<std::vector<FavoriteFolder>> favorites() override { throw unused(); }
    Task<void> addFavorite(FavoriteFolder) override { throw unused(); }
    Task<void> removeFavorite(Uuid) override { throw unused(); }
    Task<std::vector<BlacklistEntry>> blacklist() override { throw unused(); }
    Task<void> addBlacklistEntry(BlacklistEntry) override { throw unused(); }
    Task<void> removeBlacklistEntry(Uuid) override { throw unused(); }
    Task<bool> isBlacklisted(ContextSnapshot) override { throw unused(); }
    Task<RuleExportBundle> exportBundle(std::string) override { throw unused(); }
    Task<ImportSummary> importBundle(RuleExportBundle, ImportStrategy) override { throw unused(); }
    Task<ImportSummary> importBackup(std::shared_ptr<std::istream>, ImportStrategy,
                                     BackupImportProgress) override {
        throw unused();
    }
    Task<void> resetAll() override { throw unused(); }

private:
    static WayruneError unused() {
        return WayruneError::unsupported("not asked for by the reload");
    }

    MainLoop& loop_;
    std::vector<MemoryRule> rules_;
    ThreadPoolWorkerExecutor thread_{1};
};

// The store's reload after the import, with the rules page listing the new rules the way
// its view does when the store publishes them. Argument: 1 with the program's worker pool,
// 0 with everything on the main thread.
void BM_ReloadAfterImport(benchmark::State& state) {
    const bool onWorker = state.range(0) != 0;
    VirtualClock clock;
    VirtualLoop loop{clock};
    std::vector<MemoryRule> rules = makeRules(importedRuleCount);
    std::stable_sort(rules.begin(), rules.end(), [](const MemoryRule& a, const MemoryRule& b) {
        return a.isPinned != b.isPinned ? a.isPinned : a.lastUsedAt > b.lastUsedAt;
    });
    ImportedRulesEngine memory(loop, std::move(rules));
    ThreadPoolWorkerExecutor pool;
    SystemUuidGenerator uuids;
    IdlePermissions permissions;
    IdleUpdates updates;
    InMemoryKeyValueStore defaults;
    Nowhere nowhere;
    NativeFileDialogHelper dialogs{nowhere, nowhere};
    NoApplications applications;
    RuleApplicationResolver resolver{applications};
    SettingsDependencies dependencies;
    dependencies.memoryEngine = &memory;
    dependencies.permissionManager = &permissions;
    dependencies.updateService = &updates;
    dependencies.appVersion = "1.0.0";
    SettingsStore store(dependencies, defaults,
                        SettingsStore::Runtime{loop, clock, uuids, systemFileSystemProbe(),
                                               onWorker ? &pool : nullptr});
    RulesPageModel model(SettingsPageContext{store, dialogs, nowhere, nowhere}, resolver);
    std::vector<std::size_t> rows;
    double listSeconds = 0;
    auto listing = store.rules.subscribe([&](const std::vector<MemoryRule>&) {
        const double before = threadCPUSeconds();
        rows = model.filteredRuleIndices();
        listSeconds += threadCPUSeconds() - before;
    });
    loop.runTask(store.refreshRules());  // the list the import replaces

    double mainSeconds = 0;
    listSeconds = 0;
    for (auto _ : state) {
        const double before = threadCPUSeconds();
        loop.runTask(store.refreshRules(), 600);
        mainSeconds += threadCPUSeconds() - before;
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["rules"] = static_cast<double>(rows.size());
    state.counters["main_ms"] = 1000 * mainSeconds / static_cast<double>(state.iterations());
    state.counters["list_ms"] = 1000 * listSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReloadAfterImport)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
