#pragma once

#include <string>
#include <vector>

#include "Support/Core/ScriptedReply.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"

namespace wayrune {

// A memory store a test scripts: each operation answers through its `ScriptedReply`
// (empty results by default; `ResolutionResult::empty(action)` for `resolve`), which can
// return, throw or hold the call until the test settles it. Every call is logged with
// its arguments, and `calls` names the operations in the order they were called.
// `recentFolders` throws `CancelledError` when its token is cancelled by the time it
// answers. Main thread only.
class FakeMemoryEngine final : public MemoryEngineProtocol {
public:
    struct ResolveCall {
        ContextSnapshot snapshot;
        PanelActionType action;
        AppSettings settings;
    };
    struct RecordCall {
        ContextSnapshot snapshot;
        PanelActionType action;
        std::string folderPath;
    };
    struct SetPinnedCall {
        Uuid ruleID;
        bool pinned;
    };
    struct PinFolderCall {
        std::string folderPath;
        ContextKey key;
        PanelActionType action;
    };
    struct PromoteCall {
        Uuid ruleID;
        std::string prefix;
    };
    struct ImportCall {
        RuleExportBundle bundle;
        ImportStrategy strategy;
        // For `importBackup`: how the caller bounds, watches and stops it.
        BackupImportProgress progress;
    };

    // `loop` must outlive the fake; held calls resume on it.
    explicit FakeMemoryEngine(MainLoop& loop) : loop_(loop) {}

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
    // Decodes the document at once, as the real store would on its thread, and throws its
    // decoding error before anything is logged; a document that decodes is logged as an
    // import call with the bundle it holds, answered by `importReply`.
    Task<ImportSummary> importBackup(std::shared_ptr<std::istream> input, ImportStrategy strategy,
                                     BackupImportProgress progress) override;
    Task<void> resetAll() override;

    // How each operation answers.
    ScriptedReply<ResolutionResult> resolveReply;
    ScriptedReply<std::optional<MemoryRule>> recordSelectionReply;
    ScriptedReply<std::vector<MemoryRule>> allRulesReply;
    ScriptedReply<std::vector<MemoryRule>> searchRulesReply;
    ScriptedReply<void> upsertRuleReply;
    ScriptedReply<void> deleteRuleReply;
    ScriptedReply<void> setPinnedReply;
    ScriptedReply<void> pinFolderReply;
    ScriptedReply<MemoryRule> promoteReply;
    ScriptedReply<std::vector<FolderCandidate>> recentFoldersReply;
    ScriptedReply<std::vector<FavoriteFolder>> favoritesReply;
    ScriptedReply<void> addFavoriteReply;
    ScriptedReply<void> removeFavoriteReply;
    ScriptedReply<std::vector<BlacklistEntry>> blacklistReply;
    ScriptedReply<void> addBlacklistEntryReply;
    ScriptedReply<void> removeBlacklistEntryReply;
    ScriptedReply<bool> isBlacklistedReply;
    ScriptedReply<RuleExportBundle> exportReply;
    ScriptedReply<ImportSummary> importReply;
    ScriptedReply<void> resetAllReply;

    // The log: operation names in call order, then each operation's arguments.
    std::vector<std::string> calls;
    std::vector<ResolveCall> resolveCalls;
    std::vector<RecordCall> recordCalls;
    std::vector<std::string> searchQueries;
    std::vector<MemoryRule> upsertedRules;
    std::vector<Uuid> deletedRuleIDs;
    std::vector<SetPinnedCall> setPinnedCalls;
    std::vector<PinFolderCall> pinFolderCalls;
    std::vector<PromoteCall> promoteCalls;
    std::vector<std::int64_t> recentFolderLimits;
    std::vector<FavoriteFolder> addedFavorites;
    std::vector<Uuid> removedFavoriteIDs;
    std::vector<BlacklistEntry> addedBlacklistEntries;
    std::vector<Uuid> removedBlacklistEntryIDs;
    std::vector<ContextSnapshot> blacklistChecks;
    std::vector<std::string> exportVersions;
    std::vector<ImportCall> importCalls;

private:
    Task<std::vector<FolderCandidate>> answerRecentFolders(CancelToken cancel);

    MainLoop& loop_;
};

}  // namespace wayrune
