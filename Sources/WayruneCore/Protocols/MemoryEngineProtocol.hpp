#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/BackupDocumentReader.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/ResolutionResult.hpp"
#include "WayruneCore/RuleExportBundle.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The memory store: rules, recent folders, favourites and the blacklist. Not bound to a
// thread; the implementation runs every operation on its serial executor, one at a time
// in the order they were awaited, and each operation's task resumes its caller on the
// main loop. Arguments are taken by value, so a task started later cannot outlive them.
//
// Every operation throws `WayruneError`: `storage` for any database failure, and the
// kinds named below.
class MemoryEngineProtocol {
public:
    virtual ~MemoryEngineProtocol() = default;

    // The ranked folder decision for a dialog of `action` in the snapshot's context.
    virtual Task<ResolutionResult> resolve(ContextSnapshot snapshot, PanelActionType action,
                                           AppSettings settings) = 0;
    // Learns `folderPath` for the context after a confirmed dialog: the rule created or
    // strengthened, or nothing when nothing was learned. `invalidInput` for a folder path
    // that is not absolute.
    virtual Task<std::optional<MemoryRule>> recordSelection(ContextSnapshot snapshot,
                                                            PanelActionType action,
                                                            std::string folderPath) = 0;
    virtual Task<std::vector<MemoryRule>> allRules() = 0;
    virtual Task<std::vector<MemoryRule>> searchRules(std::string query) = 0;
    // `invalidInput` for a rule whose context key or folder path is invalid.
    virtual Task<void> upsertRule(MemoryRule rule) = 0;
    virtual Task<void> deleteRule(Uuid id) = 0;
    // `notFound` for an identifier that names no rule.
    virtual Task<void> setPinned(Uuid ruleID, bool pinned) = 0;
    // `invalidInput` for an invalid key or path, or a folder that is unavailable or
    // ignored.
    virtual Task<void> pinFolder(std::string folderPath, ContextKey key,
                                 PanelActionType action) = 0;
    // The promoted rule. `notFound` for an identifier that names no rule; `invalidInput`
    // for an unusable prefix or a clash with a pinned rule.
    virtual Task<MemoryRule> promoteToPathPrefix(Uuid ruleID, std::string prefix) = 0;
    // Up to `limit` recent folders, newest first. Throws the runtime's `CancelledError`
    // (not a `WayruneError`) when `cancel` fires while the rows are read; the partial list
    // is dropped.
    virtual Task<std::vector<FolderCandidate>> recentFolders(std::int64_t limit,
                                                             CancelToken cancel = {}) = 0;
    virtual Task<std::vector<FavoriteFolder>> favorites() = 0;
    // `invalidInput` for a path that is empty or not absolute.
    virtual Task<void> addFavorite(FavoriteFolder favorite) = 0;
    virtual Task<void> removeFavorite(Uuid id) = 0;
    virtual Task<std::vector<BlacklistEntry>> blacklist() = 0;
    // `invalidInput` for an empty or invalid value.
    virtual Task<void> addBlacklistEntry(BlacklistEntry entry) = 0;
    virtual Task<void> removeBlacklistEntry(Uuid id) = 0;
    virtual Task<bool> isBlacklisted(ContextSnapshot snapshot) = 0;
    virtual Task<RuleExportBundle> exportBundle(std::string appVersion) = 0;
    // `unsupported` for a bundle schema version this build does not read; `invalidInput`
    // for an invalid record.
    virtual Task<ImportSummary> importBundle(RuleExportBundle bundle, ImportStrategy strategy) = 0;
    // Imports the backup document that `input` holds, read and decoded on the store's
    // thread one record at a time, so that neither the caller's thread nor memory bear its
    // size. `unsupported` for another schema version; `invalidInput` for a document that
    // is no backup, is larger than `progress.maxBytes` or holds an invalid record; the
    // runtime's `CancelledError` when `progress.cancel` fires. Nothing changes on any of
    // them. `progress.report` is called on the store's thread.
    virtual Task<ImportSummary> importBackup(std::shared_ptr<std::istream> input,
                                             ImportStrategy strategy,
                                             BackupImportProgress progress) = 0;
    virtual Task<void> resetAll() = 0;
};

}  // namespace wayrune
