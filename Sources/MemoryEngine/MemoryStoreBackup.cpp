// The rule backup: everything the user configured or taught the store, as one bundle.
#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

RuleExportBundle MemoryStore::exportBundle(std::string_view appVersion) {
    RuleExportBundle bundle;
    bundle.rules = allRules();
    bundle.favorites = favorites();
    bundle.blacklist = fetchBlacklist();
    bundle.schemaVersion = RuleExportBundle::currentSchemaVersion;
    bundle.exportedAt = clock_.now();
    bundle.appVersion = std::string(appVersion);
    return bundle;
}

ImportSummary MemoryStore::importBundle(const RuleExportBundle& bundle, ImportStrategy strategy) {
    if (bundle.schemaVersion != RuleExportBundle::currentSchemaVersion) {
        throw WayruneError::unsupported("Unsupported export bundle schema version: " +
                                        std::to_string(bundle.schemaVersion));
    }
    // Every record is checked before the database is touched, so one bad record imports
    // nothing.
    std::vector<MemoryRule> rules;
    rules.reserve(bundle.rules.size());
    for (const auto& rule : bundle.rules)
        rules.push_back(normalizeRule(rule));
    std::vector<FavoriteFolder> favoriteList;
    for (const auto& favorite : bundle.favorites)
        favoriteList.push_back(normalizeFavorite(favorite));
    std::vector<BlacklistEntry> entries;
    for (const auto& entry : bundle.blacklist)
        entries.push_back(canonicalizeBlacklistEntry(entry));

    const bool keepExisting = strategy == ImportStrategy::mergeKeepExisting;
    return db_->inTransaction([&] {
        ImportSummary summary;
        if (strategy == ImportStrategy::replaceAll)
            deleteAllRows();
        for (const auto& rule : rules) {
            const bool conflicts =
                fetchRule(rule.contextKey.storageKey(), rule.action) || fetchRule(rule.id);
            if (!conflicts) {
                insertRuleRow(rule);
                ++summary.rulesAdded;
            } else if (keepExisting) {
                ++summary.rulesSkipped;
            } else {
                upsertRuleInternal(rule);
                ++summary.rulesUpdated;
            }
        }
        for (const auto& favorite : favoriteList) {
            const bool exists =
                !db_->query("SELECT 1 FROM favorites WHERE id = ? OR path = ? LIMIT 1;",
                            {SQLiteText{favorite.id.text()}, SQLiteText{favorite.path}})
                     .empty();
            if (!exists || !keepExisting)
                upsertFavoriteInternal(favorite);
            if (!exists)
                ++summary.favoritesAdded;
        }
        for (const auto& entry : entries) {
            const std::string kind(toText(entry.kind));
            const bool exists =
                !db_->query(
                        "SELECT 1 FROM blacklist WHERE id = ? OR (kind = ? AND value = ? AND "
                        "scope = ?) LIMIT 1;",
                        {SQLiteText{entry.id.text()}, SQLiteText{kind}, SQLiteText{entry.value},
                         SQLiteText{entry.scope}})
                     .empty();
            if (!exists || !keepExisting)
                upsertBlacklistInternal(entry);
            if (!exists)
                ++summary.blacklistAdded;
        }
        return summary;
    });
}

}  // namespace wayrune
