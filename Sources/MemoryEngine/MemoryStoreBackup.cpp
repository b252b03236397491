// The rule backup: everything the user configured or taught the store, as one bundle.
#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "WayruneCore/BackupDocumentReader.hpp"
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
        throw unsupportedSchema(bundle.schemaVersion);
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

    return db_->inTransaction([&] {
        ImportSummary summary;
        if (strategy == ImportStrategy::replaceAll)
            deleteAllRows();
        for (const auto& rule : rules)
            importRule(rule, strategy, summary);
        for (const auto& favorite : favoriteList)
            importFavorite(favorite, strategy, summary);
        for (const auto& entry : entries)
            importBlacklistEntry(entry, strategy, summary);
        return summary;
    });
}

ImportSummary MemoryStore::importBackup(std::istream& input, ImportStrategy strategy,
                                        const BackupImportProgress& progress) {
    // One transaction, so that a bad record, a cancellation or a failure anywhere leaves
    // the store as it was; the records stream through it one at a time, so memory does
    // not grow with the backup (SQLite spills the transaction's pages to its journal).
    return db_->inTransaction([&] {
        ImportSummary summary;
        std::int64_t records = 0;
        const auto counted = [&] {
            ++records;
            if (records % progress.interval == 0) {
                progress.cancel.throwIfCancelled();
                if (progress.report) {
                    progress.report(records);
                }
            }
        };
        if (strategy == ImportStrategy::replaceAll)
            deleteAllRows();
        const BackupRecordHandlers handlers{
            [&](MemoryRule rule) {
                importRule(normalizeRule(rule), strategy, summary);
                counted();
            },
            [&](FavoriteFolder favorite) {
                importFavorite(normalizeFavorite(favorite), strategy, summary);
                counted();
            },
            [&](BlacklistEntry entry) {
                importBlacklistEntry(canonicalizeBlacklistEntry(entry), strategy, summary);
                counted();
            },
        };
        const RuleExportBundle header = readBackupDocument(input, progress.maxBytes, handlers);
        if (header.schemaVersion != RuleExportBundle::currentSchemaVersion) {
            throw unsupportedSchema(header.schemaVersion);
        }
        progress.cancel.throwIfCancelled();
        return summary;
    });
}

WayruneError MemoryStore::unsupportedSchema(std::int64_t version) {
    return WayruneError::unsupported("Unsupported export bundle schema version: " +
                                     std::to_string(version));
}

void MemoryStore::importRule(const MemoryRule& rule, ImportStrategy strategy,
                             ImportSummary& summary) {
    const bool conflicts =
        fetchRule(rule.contextKey.storageKey(), rule.action) || fetchRule(rule.id);
    if (!conflicts) {
        insertRuleRow(rule);
        ++summary.rulesAdded;
    } else if (strategy == ImportStrategy::mergeKeepExisting) {
        ++summary.rulesSkipped;
    } else {
        upsertRuleInternal(rule);
        ++summary.rulesUpdated;
    }
}

void MemoryStore::importFavorite(const FavoriteFolder& favorite, ImportStrategy strategy,
                                 ImportSummary& summary) {
    const bool exists = !db_->query("SELECT 1 FROM favorites WHERE id = ? OR path = ? LIMIT 1;",
                                    {SQLiteText{favorite.id.text()}, SQLiteText{favorite.path}})
                             .empty();
    if (!exists || strategy != ImportStrategy::mergeKeepExisting)
        upsertFavoriteInternal(favorite);
    if (!exists)
        ++summary.favoritesAdded;
}

void MemoryStore::importBlacklistEntry(const BlacklistEntry& entry, ImportStrategy strategy,
                                       ImportSummary& summary) {
    const std::string kind(toText(entry.kind));
    const bool exists =
        !db_->query(
                "SELECT 1 FROM blacklist WHERE id = ? OR (kind = ? AND value = ? AND "
                "scope = ?) LIMIT 1;",
                {SQLiteText{entry.id.text()}, SQLiteText{kind}, SQLiteText{entry.value},
                 SQLiteText{entry.scope}})
             .empty();
    if (!exists || strategy != ImportStrategy::mergeKeepExisting)
        upsertBlacklistInternal(entry);
    if (!exists)
        ++summary.blacklistAdded;
}

}  // namespace wayrune
