#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MemoryEngine/MemoryStore.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/SerialExecutor.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"

namespace wayrune {

// The memory store as the rest of the application meets it: every operation runs on the
// store's own serial executor, one at a time and first in first out, and its task resumes
// the caller on the main loop, so nothing a dialog waits for blocks the main thread. The
// work itself is `MemoryStore`'s; see there for what each operation does and throws.
//
// Operations are queued when their task starts (when it is awaited or spawned), so a
// selection recorded before a lookup is started lands before it. Arguments are taken by
// value, so a task that starts later cannot outlive them. The engine must outlive every
// task it hands out.
class SQLiteMemoryEngine final : public MemoryEngineProtocol {
public:
    // Opens and migrates the database at a file URL (on the calling thread; done once at
    // start). Throws the store's errors; no engine exists then.
    SQLiteMemoryEngine(MainLoop& loop, const std::string& databaseURL,
                       MemoryStore::Dependencies dependencies);
    // Runs the work already queued, then closes the database.
    ~SQLiteMemoryEngine() override;

    // The file URL of "memory.sqlite" in the application's support folder.
    static std::string defaultDatabaseURL();
    // The engine on `defaultDatabaseURL()`.
    static std::unique_ptr<SQLiteMemoryEngine> makeDefault(MainLoop& loop,
                                                           MemoryStore::Dependencies dependencies);

    const std::string& databaseURL() const noexcept { return store_->databaseURL(); }
    std::int64_t recentRetentionLimit() const noexcept { return MemoryStore::recentRetentionLimit; }

    Task<ResolutionResult> resolve(ContextSnapshot snapshot, PanelActionType action,
                                   AppSettings settings) override;
    Task<std::optional<MemoryRule>> recordSelection(ContextSnapshot snapshot,
                                                    PanelActionType action,
                                                    std::string folderPath) override;
    Task<std::vector<MemoryRule>> allRules() override;
    Task<std::vector<MemoryRule>> searchRules(std::string query) override;
    Task<void> upsertRule(MemoryRule rule) override;
    Task<void> deleteRule(Uuid id) override;
    Task<void> setPinned(Uuid ruleID, bool pinned) override;
    Task<void> pinFolder(std::string folderPath, ContextKey key, PanelActionType action) override;
    Task<MemoryRule> promoteToPathPrefix(Uuid ruleID, std::string prefix) override;
    // Fails with `CancelledError` (not a WayruneError) when `cancel` fires while it reads.
    Task<std::vector<FolderCandidate>> recentFolders(std::int64_t limit,
                                                     CancelToken cancel = {}) override;
    Task<std::vector<FavoriteFolder>> favorites() override;
    Task<void> addFavorite(FavoriteFolder favorite) override;
    Task<void> removeFavorite(Uuid id) override;
    Task<std::vector<BlacklistEntry>> blacklist() override;
    Task<void> addBlacklistEntry(BlacklistEntry entry) override;
    Task<void> removeBlacklistEntry(Uuid id) override;
    Task<bool> isBlacklisted(ContextSnapshot snapshot) override;
    Task<RuleExportBundle> exportBundle(std::string appVersion) override;
    Task<ImportSummary> importBundle(RuleExportBundle bundle, ImportStrategy strategy) override;
    Task<ImportSummary> importBackup(std::shared_ptr<std::istream> input, ImportStrategy strategy,
                                     BackupImportProgress progress) override;
    Task<void> resetAll() override;

private:
    std::unique_ptr<MemoryStore> store_;
    // Declared last: destroyed first, so queued work finishes while the store exists.
    SerialExecutor serial_;
};

}  // namespace wayrune
