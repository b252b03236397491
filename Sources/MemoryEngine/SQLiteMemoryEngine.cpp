#include "MemoryEngine/SQLiteMemoryEngine.hpp"

#include "MemoryEngine/MemoryEngineModule.hpp"

namespace wayrune {

SQLiteMemoryEngine::SQLiteMemoryEngine(MainLoop& loop, const std::string& databaseURL,
                                       MemoryStore::Dependencies dependencies)
    : store_(std::make_unique<MemoryStore>(databaseURL, std::move(dependencies))), serial_(loop) {}

SQLiteMemoryEngine::~SQLiteMemoryEngine() = default;

std::string SQLiteMemoryEngine::defaultDatabaseURL() {
    return MemoryEngineModule::defaultDatabaseURL();
}

std::unique_ptr<SQLiteMemoryEngine> SQLiteMemoryEngine::makeDefault(
    MainLoop& loop, MemoryStore::Dependencies dependencies) {
    return std::make_unique<SQLiteMemoryEngine>(loop, defaultDatabaseURL(),
                                                std::move(dependencies));
}

// Each operation hands a named job (see SerialExecutor::run) to the executor; the job
// owns copies of the arguments.

Task<ResolutionResult> SQLiteMemoryEngine::resolve(ContextSnapshot snapshot, PanelActionType action,
                                                   AppSettings settings) {
    auto job = [store = store_.get(), snapshot = std::move(snapshot), action,
                settings = std::move(settings)] {
        return store->resolve(snapshot, action, settings);
    };
    return serial_.run(job);
}

Task<std::optional<MemoryRule>> SQLiteMemoryEngine::recordSelection(ContextSnapshot snapshot,
                                                                    PanelActionType action,
                                                                    std::string folderPath) {
    auto job = [store = store_.get(), snapshot = std::move(snapshot), action,
                folderPath = std::move(folderPath)] {
        return store->recordSelection(snapshot, action, folderPath);
    };
    return serial_.run(job);
}

Task<std::vector<MemoryRule>> SQLiteMemoryEngine::allRules() {
    auto job = [store = store_.get()] { return store->allRules(); };
    return serial_.run(job);
}

Task<std::vector<MemoryRule>> SQLiteMemoryEngine::searchRules(std::string query) {
    auto job = [store = store_.get(), query = std::move(query)] {
        return store->searchRules(query);
    };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::upsertRule(MemoryRule rule) {
    auto job = [store = store_.get(), rule = std::move(rule)] { store->upsertRule(rule); };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::deleteRule(Uuid id) {
    auto job = [store = store_.get(), id] { store->deleteRule(id); };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::setPinned(Uuid ruleID, bool pinned) {
    auto job = [store = store_.get(), ruleID, pinned] { store->setPinned(ruleID, pinned); };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::pinFolder(std::string folderPath, ContextKey key,
                                         PanelActionType action) {
    auto job = [store = store_.get(), folderPath = std::move(folderPath), key = std::move(key),
                action] { store->pinFolder(folderPath, key, action); };
    return serial_.run(job);
}

Task<MemoryRule> SQLiteMemoryEngine::promoteToPathPrefix(Uuid ruleID, std::string prefix) {
    auto job = [store = store_.get(), ruleID, prefix = std::move(prefix)] {
        return store->promoteToPathPrefix(ruleID, prefix);
    };
    return serial_.run(job);
}

Task<std::vector<FolderCandidate>> SQLiteMemoryEngine::recentFolders(std::int64_t limit,
                                                                     CancelToken cancel) {
    auto job = [store = store_.get(), limit, cancel = std::move(cancel)] {
        return store->recentFolders(limit, cancel);
    };
    return serial_.run(job);
}

Task<std::vector<FavoriteFolder>> SQLiteMemoryEngine::favorites() {
    auto job = [store = store_.get()] { return store->favorites(); };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::addFavorite(FavoriteFolder favorite) {
    auto job = [store = store_.get(), favorite = std::move(favorite)] {
        store->addFavorite(favorite);
    };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::removeFavorite(Uuid id) {
    auto job = [store = store_.get(), id] { store->removeFavorite(id); };
    return serial_.run(job);
}

Task<std::vector<BlacklistEntry>> SQLiteMemoryEngine::blacklist() {
    auto job = [store = store_.get()] { return store->blacklist(); };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::addBlacklistEntry(BlacklistEntry entry) {
    auto job = [store = store_.get(), entry = std::move(entry)] {
        store->addBlacklistEntry(entry);
    };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::removeBlacklistEntry(Uuid id) {
    auto job = [store = store_.get(), id] { store->removeBlacklistEntry(id); };
    return serial_.run(job);
}

Task<bool> SQLiteMemoryEngine::isBlacklisted(ContextSnapshot snapshot) {
    auto job = [store = store_.get(), snapshot = std::move(snapshot)] {
        return store->isBlacklisted(snapshot);
    };
    return serial_.run(job);
}

Task<RuleExportBundle> SQLiteMemoryEngine::exportBundle(std::string appVersion) {
    auto job = [store = store_.get(), appVersion = std::move(appVersion)] {
        return store->exportBundle(appVersion);
    };
    return serial_.run(job);
}

Task<ImportSummary> SQLiteMemoryEngine::importBundle(RuleExportBundle bundle,
                                                     ImportStrategy strategy) {
    auto job = [store = store_.get(), bundle = std::move(bundle), strategy] {
        return store->importBundle(bundle, strategy);
    };
    return serial_.run(job);
}

Task<ImportSummary> SQLiteMemoryEngine::importBackup(std::shared_ptr<std::istream> input,
                                                     ImportStrategy strategy,
                                                     BackupImportProgress progress) {
    auto job = [store = store_.get(), input = std::move(input), strategy,
                progress = std::move(progress)] {
        return store->importBackup(*input, strategy, progress);
    };
    return serial_.run(job);
}

Task<void> SQLiteMemoryEngine::resetAll() {
    auto job = [store = store_.get()] { store->resetAll(); };
    return serial_.run(job);
}

}  // namespace wayrune
