// Figures for importing a backup of 1,000,000 rules (about 280 MB) the way the rules page
// does: the memory store reads and decodes the file on its own thread while the main
// thread only starts the import and takes the progress reports. Reports, per run:
//   mainThreadCPU_s  CPU time the main thread spent (starting, reports, the result): the
//                    most it can have been kept from drawing the window;
//   total time       wall time of the whole import (the benchmark's own time);
//   peakRSS_MB       the process's peak resident memory after the import (the generated
//                    file is written in pieces, never held, so the peak is the import's).
// Run by hand (never by CI): cmake --preset bench && cmake --build --preset bench &&
// build/bench/Benchmarks/BackupImportBenchmarks
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "WayruneCore/BackupDocumentReader.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/MemoryRule.hpp"

#include "SeededUuids.hpp"

namespace wayrune {
namespace {

namespace fs = std::filesystem;

double threadCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double peakRSSMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A backup of `count` rules, written record by record: domains and window titles on both
// sides, in folders that exist.
fs::path writeBackup(const fs::path& root, int count) {
    const fs::path file = root / "backup.json";
    std::vector<std::string> folders;
    for (int i = 0; i < 100; ++i) {
        folders.push_back((root / "folders" / ("Folder " + std::to_string(i))).string());
        fs::create_directories(folders.back());
    }
    SeededUuids uuids{20261228};
    std::ofstream out(file, std::ios::binary);
    out << "{\n  \"appVersion\": \"1.0\",\n  \"blacklist\": [],\n  \"exportedAt\": "
           "\"2026-12-28T06:00:00Z\",\n  \"favorites\": [],\n  \"rules\": [\n";
    for (int i = 0; i < count; ++i) {
        MemoryRule rule;
        rule.id = uuids.next();
        rule.contextKey = i % 2 == 0 ? ContextKey::domain("site" + std::to_string(i) + ".example")
                                     : ContextKey::windowTitle(
                                           "Report " + std::to_string(i) + ".odt",
                                           "org.libreoffice.LibreOffice", AppCategory::office);
        rule.action = i % 3 == 0 ? PanelActionType::save : PanelActionType::open;
        rule.folderPath = folders[static_cast<std::size_t>(i) % folders.size()];
        rule.hitCount = i % 17;
        rule.createdAt = 1'766'000'000;
        rule.lastUsedAt = 1'766'900'000;
        out << (i == 0 ? "" : ",\n") << "    " << rule.toJSON(JSONDateForm::iso8601).dump();
    }
    out << "\n  ],\n  \"schemaVersion\": 1\n}\n";
    return file;
}

void BM_ImportBackupOfAMillionRules(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "wayrune-import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const fs::path root = pattern;
    const fs::path backup = writeBackup(root, count);
    state.counters["fileMB"] = static_cast<double>(fs::file_size(backup)) / (1024.0 * 1024.0);
    double mainCPU = 0;
    std::int64_t reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(root / "memory.sqlite");
        VirtualLoop loop;
        SystemWallClock clock;
        SeededUuids uuids{20261228};
        SQLiteMemoryEngine engine(loop, SQLiteDatabase::fileURL(root / "memory.sqlite"),
                                  MemoryStore::Dependencies{clock, uuids});
        state.ResumeTiming();

        const double cpuBefore = threadCPUSeconds();
        BackupImportProgress progress;
        progress.report = [&loop, &reports](std::int64_t) { loop.post([&reports] { ++reports; }); };
        auto stream = std::make_shared<std::ifstream>(backup, std::ios::binary);
        const ImportSummary summary = loop.runTask(
            engine.importBackup(std::move(stream), ImportStrategy::replaceAll, progress),
            /*realTimeLimit=*/3600);
        mainCPU = threadCPUSeconds() - cpuBefore;
        if (summary.rulesAdded != count) {
            state.SkipWithError("not every rule was imported");
        }
    }
    state.counters["mainThreadCPU_s"] = mainCPU;
    state.counters["progressReports"] = static_cast<double>(reports);
    state.counters["peakRSS_MB"] = peakRSSMegabytes();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_ImportBackupOfAMillionRules)
    ->Arg(1'000'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace wayrune

BENCHMARK_MAIN();
