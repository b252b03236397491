// Figures for the memory store on a realistic database: resolution at 10,000 and 50,000
// rules, learning, the recent-folder list, listing, and a full export and import.
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/MemoryEngineBenchmarks
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "MemoryEngine/MemoryStore.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/WayruneError.hpp"

#include "SeededUuids.hpp"

namespace wayrune {
namespace {

const std::vector<std::string> browsers{"com.google.Chrome", "com.apple.Safari",
                                        "org.mozilla.firefox"};
const std::vector<std::string> messengers{"com.tencent.xinWeChat", "com.tinyspeck.slackmacgap",
                                          "ru.keepcoder.Telegram"};
const std::vector<std::string> editors{"com.adobe.Photoshop", "com.microsoft.Word",
                                       "com.apple.Preview", "com.figma.Desktop"};

// One store per rule count, filled once: rules of every source type on both sides, a
// blacklist of 100 entries and 200 recent folders that exist.
class Fixture {
public:
    explicit Fixture(int ruleCount) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wayrune-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
        for (int i = 0; i < 200; ++i) {
            folders.push_back((root / "folders" / ("Folder " + std::to_string(i))).string());
            std::filesystem::create_directories(folders.back());
        }
        store = std::make_unique<MemoryStore>(SQLiteDatabase::fileURL(root / "memory.sqlite"),
                                              MemoryStore::Dependencies{clock, uuids});
        fill(ruleCount);
    }
    ~Fixture() {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A browser snapshot on a page of a remembered site.
    ContextSnapshot browserSnapshot(int site) const {
        ContextSnapshot snapshot;
        snapshot.app = HostAppInfo{browsers[site % browsers.size()], "Browser", 100};
        snapshot.category = AppCategory::browser;
        const auto host = "site" + std::to_string(site) + ".example.com";
        snapshot.url = "https://" + host + "/projects/p" + std::to_string(site % 10) + "/page";
        snapshot.primaryKey = ContextKey{AppCategory::browser, ContextSourceType::domain, "", host};
        snapshot.captureMethod = "benchmark";
        snapshot.capturedAt = clock.now();
        return snapshot;
    }

    SystemWallClock clock;
    SeededUuids uuids;
    std::filesystem::path root;
    std::vector<std::string> folders;
    std::unique_ptr<MemoryStore> store;
    int sites = 0;

private:
    void fill(int ruleCount) {
        std::mt19937 random(7);
        const double now = clock.now();
        auto& db = store->database();
        db.inTransaction([&] {
            for (int i = 0; i < ruleCount; ++i) {
                MemoryRule rule;
                rule.id = uuids.next();
                rule.action = i % 2 == 0 ? PanelActionType::save : PanelActionType::open;
                const int n = i / 2;
                switch (n % 10) {
                    case 0:
                    case 1:
                    case 2:
                    case 3:
                        rule.contextKey = {AppCategory::browser, ContextSourceType::domain, "",
                                           "site" + std::to_string(n) + ".example.com"};
                        sites = std::max(sites, n + 1);
                        break;
                    case 4:
                    case 5:
                        rule.contextKey = {AppCategory::browser, ContextSourceType::urlPathPrefix,
                                           "",
                                           "site" + std::to_string(n - 4) +
                                               ".example.com/projects/p" + std::to_string(n % 10)};
                        break;
                    case 6:
                    case 7:
                        rule.contextKey = {
                            AppCategory::instantMessaging, ContextSourceType::contact,
                            messengers[n % messengers.size()], "Contact " + std::to_string(n)};
                        break;
                    case 8:
                        rule.contextKey = {AppCategory::office, ContextSourceType::windowTitle,
                                           editors[n % editors.size()],
                                           "Document " + std::to_string(n) + ".docx"};
                        break;
                    default:
                        rule.contextKey = {AppCategory::creative, ContextSourceType::appOnly,
                                           "com.vendor.app" + std::to_string(n), ""};
                }
                rule.folderPath = folders[random() % folders.size()];
                rule.isPinned = random() % 20 == 0;
                rule.hitCount = 1 + static_cast<std::int64_t>(random() % 50);
                rule.createdAt = now - static_cast<double>(random() % 10'000'000);
                rule.lastUsedAt = rule.createdAt + static_cast<double>(random() % 100'000);
                store->insertRuleRow(rule);
            }
            for (std::size_t i = 0; i < folders.size(); ++i) {
                store->recordRecentFolder(folders[i], now - static_cast<double>(i));
            }
        });
        for (int i = 0; i < 100; ++i) {
            BlacklistEntry entry;
            entry.id = uuids.next();
            entry.createdAt = now - i;
            switch (i % 4) {
                case 0:
                    entry.kind = BlacklistEntry::Kind::app;
                    entry.value = "com.blocked.app" + std::to_string(i);
                    break;
                case 1:
                    entry.kind = BlacklistEntry::Kind::domain;
                    entry.value = "blocked" + std::to_string(i) + ".example.org";
                    break;
                case 2:
                    entry.kind = BlacklistEntry::Kind::contact;
                    entry.value = "Blocked Person " + std::to_string(i);
                    break;
                default:
                    entry.kind = BlacklistEntry::Kind::folderPrefix;
                    entry.value = (root / "private" / std::to_string(i)).string();
            }
            store->addBlacklistEntry(entry);
        }
    }
};

Fixture& fixture(int ruleCount) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[ruleCount];
    if (!slot)
        slot = std::make_unique<Fixture>(ruleCount);
    return *slot;
}

void BM_Resolve(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    const AppSettings settings;
    int site = 0;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(
                f.store->resolve(f.browserSnapshot(site), PanelActionType::open, settings));
        } catch (const WayruneError& error) {
            state.SkipWithError(error.what());
            break;
        }
        site = (site + 7919) % f.sites;
    }
}
// The targets are medians: report them over repetitions.
BENCHMARK(BM_Resolve)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecordSelection(benchmark::State& state) {
    auto& f = fixture(10'000);
    int site = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store->recordSelection(
            f.browserSnapshot(site), PanelActionType::save, f.folders[site % f.folders.size()]));
        site = (site + 7919) % f.sites;
    }
}
BENCHMARK(BM_RecordSelection)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecentFolders3(benchmark::State& state) {
    auto& f = fixture(10'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->recentFolders(3));
}
BENCHMARK(BM_RecentFolders3)->Unit(benchmark::kMicrosecond);

void BM_AllRules(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->allRules());
}
BENCHMARK(BM_AllRules)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
    auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->exportBundle("bench"));
}
BENCHMARK(BM_Export)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ImportReplaceAll(benchmark::State& state) {
    // A store of its own, so the shared fixtures keep their contents.
    Fixture f(static_cast<int>(state.range(0)));
    const auto bundle = f.store->exportBundle("bench");
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store->importBundle(bundle, ImportStrategy::replaceAll));
    }
    state.counters["rules"] = static_cast<double>(bundle.rules.size());
}
BENCHMARK(BM_ImportReplaceAll)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
