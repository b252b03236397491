#include "Support/Core/FakeMemoryEngine.hpp"

namespace wayrune {

Task<ResolutionResult> FakeMemoryEngine::resolve(ContextSnapshot snapshot, PanelActionType action,
                                                 AppSettings settings) {
    calls.emplace_back("resolve");
    resolveCalls.push_back({std::move(snapshot), action, std::move(settings)});
    return resolveReply.answer(loop_, [action] { return ResolutionResult::empty(action); });
}

Task<std::optional<MemoryRule>> FakeMemoryEngine::recordSelection(ContextSnapshot snapshot,
                                                                  PanelActionType action,
                                                                  std::string folderPath) {
    calls.emplace_back("recordSelection");
    recordCalls.push_back({std::move(snapshot), action, std::move(folderPath)});
    return recordSelectionReply.answer(loop_);
}

Task<std::vector<MemoryRule>> FakeMemoryEngine::allRules() {
    calls.emplace_back("allRules");
    return allRulesReply.answer(loop_);
}

Task<std::vector<MemoryRule>> FakeMemoryEngine::searchRules(std::string query) {
    calls.emplace_back("searchRules");
    searchQueries.push_back(std::move(query));
    return searchRulesReply.answer(loop_);
}

Task<void> FakeMemoryEngine::upsertRule(MemoryRule rule) {
    calls.emplace_back("upsertRule");
    upsertedRules.push_back(std::move(rule));
    return upsertRuleReply.answer(loop_);
}

Task<void> FakeMemoryEngine::deleteRule(Uuid id) {
    calls.emplace_back("deleteRule");
    deletedRuleIDs.push_back(id);
    return deleteRuleReply.answer(loop_);
}

Task<void> FakeMemoryEngine::setPinned(Uuid ruleID, bool pinned) {
    calls.emplace_back("setPinned");
    setPinnedCalls.push_back({ruleID, pinned});
    return setPinnedReply.answer(loop_);
}

Task<void> FakeMemoryEngine::pinFolder(std::string folderPath, ContextKey key,
                                       PanelActionType action) {
    calls.emplace_back("pinFolder");
    pinFolderCalls.push_back({std::move(folderPath), std::move(key), action});
    return pinFolderReply.answer(loop_);
}

Task<MemoryRule> FakeMemoryEngine::promoteToPathPrefix(Uuid ruleID, std::string prefix) {
    calls.emplace_back("promoteToPathPrefix");
    promoteCalls.push_back({ruleID, std::move(prefix)});
    return promoteReply.answer(loop_);
}

Task<std::vector<FolderCandidate>> FakeMemoryEngine::recentFolders(std::int64_t limit,
                                                                   CancelToken cancel) {
    calls.emplace_back("recentFolders");
    recentFolderLimits.push_back(limit);
    return answerRecentFolders(std::move(cancel));
}

Task<std::vector<FolderCandidate>> FakeMemoryEngine::answerRecentFolders(CancelToken cancel) {
    auto answer = recentFoldersReply.answer(loop_);
    auto folders = co_await answer;
    cancel.throwIfCancelled();
    co_return folders;
}

Task<std::vector<FavoriteFolder>> FakeMemoryEngine::favorites() {
    calls.emplace_back("favorites");
    return favoritesReply.answer(loop_);
}

Task<void> FakeMemoryEngine::addFavorite(FavoriteFolder favorite) {
    calls.emplace_back("addFavorite");
    addedFavorites.push_back(std::move(favorite));
    return addFavoriteReply.answer(loop_);
}

Task<void> FakeMemoryEngine::removeFavorite(Uuid id) {
    calls.emplace_back("removeFavorite");
    removedFavoriteIDs.push_back(id);
    return removeFavoriteReply.answer(loop_);
}

Task<std::vector<BlacklistEntry>> FakeMemoryEngine::blacklist() {
    calls.emplace_back("blacklist");
    return blacklistReply.answer(loop_);
}

Task<void> FakeMemoryEngine::addBlacklistEntry(BlacklistEntry entry) {
    calls.emplace_back("addBlacklistEntry");
    addedBlacklistEntries.push_back(std::move(entry));
    return addBlacklistEntryReply.answer(loop_);
}

Task<void> FakeMemoryEngine::removeBlacklistEntry(Uuid id) {
    calls.emplace_back("removeBlacklistEntry");
    removedBlacklistEntryIDs.push_back(id);
    return removeBlacklistEntryReply.answer(loop_);
}

Task<bool> FakeMemoryEngine::isBlacklisted(ContextSnapshot snapshot) {
    calls.emplace_back("isBlacklisted");
    blacklistChecks.push_back(std::move(snapshot));
    return isBlacklistedReply.answer(loop_);
}

Task<RuleExportBundle> FakeMemoryEngine::exportBundle(std::string appVersion) {
    calls.emplace_back("exportBundle");
    exportVersions.push_back(std::move(appVersion));
    return exportReply.answer(loop_);
}

Task<ImportSummary> FakeMemoryEngine::importBundle(RuleExportBundle bundle,
                                                   ImportStrategy strategy) {
    calls.emplace_back("importBundle");
    importCalls.push_back({std::move(bundle), strategy, {}});
    return importReply.answer(loop_);
}

Task<ImportSummary> FakeMemoryEngine::importBackup(std::shared_ptr<std::istream> input,
                                                   ImportStrategy strategy,
                                                   BackupImportProgress progress) {
    RuleExportBundle read;
    const BackupRecordHandlers handlers{
        [&](MemoryRule rule) { read.rules.push_back(std::move(rule)); },
        [&](FavoriteFolder favorite) { read.favorites.push_back(std::move(favorite)); },
        [&](BlacklistEntry entry) { read.blacklist.push_back(std::move(entry)); },
    };
    RuleExportBundle bundle = readBackupDocument(*input, progress.maxBytes, handlers);
    bundle.rules = std::move(read.rules);
    bundle.favorites = std::move(read.favorites);
    bundle.blacklist = std::move(read.blacklist);
    calls.emplace_back("importBackup");
    importCalls.push_back({std::move(bundle), strategy, std::move(progress)});
    return importReply.answer(loop_);
}

Task<void> FakeMemoryEngine::resetAll() {
    calls.emplace_back("resetAll");
    return resetAllReply.answer(loop_);
}

}  // namespace wayrune
