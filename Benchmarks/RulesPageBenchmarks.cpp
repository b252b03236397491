// Figures for the rules page over 50,000 remembered rules: one keystroke in the search
// field (the page's list recomputed for the new text, with and without a filter), and the
// first listing after the store's rules were reloaded, which rebuilds the search index.
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/RulesPageBenchmarks
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
#include "WayruneCore/KeyValueStore.hpp"

namespace wayrune {
namespace {

constexpr int ruleCount = 50'000;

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
    bool openURL(const std::string&) override { return false; }
    bool openFolder(const std::string&) override { return false; }
    bool revealInFileManager(const std::string&) override { return false; }
    void setText(const std::string&) override {}
};

// 50,000 rules of every kind, from a fixed seed: sites and path prefixes, people and
// groups of three messengers (some names in Chinese), window titles and applications.
std::vector<MemoryRule> makeRules() {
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
        if (i % 11 == 0) {
            rule.note = "Archive of batch " + n;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

// A settings store holding the rules, and a rules page on it.
struct Page {
    Page() {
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
        store = std::make_unique<SettingsStore>(dependencies, defaults,
                                                SettingsStore::Runtime{loop, clock, uuids});
        store->rules = makeRules();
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
    static Page shared;
    return shared;
}

// Typing "client 42" one key at a time, then deleting it again: every step is one
// keystroke, and the list is recomputed for each.
void BM_SearchKeystroke(benchmark::State& state, RuleFilter filter, std::string typed) {
    RulesPageModel& model = *page().model;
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
    state.counters["rules"] = ruleCount;
    model.clearSearch();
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

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
