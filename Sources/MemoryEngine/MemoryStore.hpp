#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/BackupDocumentReader.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FavoriteFolder.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/MemoryRule.hpp"
#include "WayruneCore/ResolutionResult.hpp"
#include "WayruneCore/RuleExportBundle.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The memory store's synchronous core: the rules, recent folders, favourites and blacklist
// in one SQLite database. Not thread-safe; `SQLiteMemoryEngine` runs every call on its
// serial executor, and tests call it directly.
//
// Every operation throws `WayruneError`: `storage` for database and decoding failures,
// `invalidInput` for records that fail validation, `notFound` for missing rules. Every
// changing operation runs in one transaction, so a failure leaves the store as it was.
//
// The operations are spread over one source file per concern: MemoryStore.cpp
// (construction), MemoryStoreRows.cpp (validation and row mapping), MemoryStoreRules.cpp
// (learning and rule maintenance), MemoryStoreRuleQuery.cpp (the rule lookup by keys and
// URL prefixes), MemoryStoreLists.cpp (recent folders, favourites, blacklist, reset),
// MemoryStoreBackup.cpp (export and import), MemoryStoreNeighbours.cpp (the calls into
// ResolutionRouter and BlacklistMatcher) and MemoryStoreResolution.cpp (resolution).
class MemoryStore {
public:
    // The number of recent folders kept.
    static constexpr std::int64_t recentRetentionLimit = 200;
    // Longest fields, in bytes, that the store accepts, learning or importing: a folder path
    // (the system's own path limit), a context key's value (an address, a title, a name) and
    // scope, a rule's note, a favourite's name and a blacklist entry's value and scope.
    static constexpr std::size_t maxPathBytes = 4096;
    static constexpr std::size_t maxKeyValueBytes = 4096;
    static constexpr std::size_t maxScopeBytes = 1024;
    static constexpr std::size_t maxNoteBytes = 4096;
    static constexpr std::size_t maxNameBytes = 1024;
    // Throws `invalidInput` naming `fieldName` when `text` is longer than `maxBytes`.
    static void requireLength(std::string_view text, std::string_view fieldName,
                              std::size_t maxBytes);

    // What the store reads besides its database; all must outlive the store.
    struct Dependencies {
        const WallClock& clock;
        UuidGenerator& uuids;
        const FileSystemProbe& probe = systemFileSystemProbe();
        SQLiteDatabase::LogSink log = {};
    };

    // Opens the database at a file URL and migrates it to the current schema. Throws the
    // database's errors (`invalidInput` for a URL that is not a file URL, `storage`) and
    // `unsupported` for a database of a newer schema.
    MemoryStore(const std::string& databaseURL, Dependencies dependencies);

    const std::string& databaseURL() const noexcept { return databaseURL_; }
    SQLiteDatabase& database() noexcept { return *db_; }

    // ---- Learning and rule maintenance ----

    // Learns `folderPath` for the snapshot's context after a confirmed dialog. Returns the
    // created or strengthened rule, or nothing when nothing may or need be learned (a
    // private or unrecordable context, an unknown side, a blacklisted context or folder, a
    // folder that is not available, a pinned or unavailable rule that keeps its folder).
    // Throws `invalidInput` for a folder that is not an absolute path.
    std::optional<MemoryRule> recordSelection(const ContextSnapshot& snapshot,
                                              PanelActionType action, std::string_view folderPath);
    // All rules: pinned first, then by last use, hit count and creation, newest first.
    std::vector<MemoryRule> allRules();
    // The rules that contain every white-space separated word of `query` in their value,
    // scope, storage key, folder, note, action or category (SQLite LIKE: ASCII letters
    // compare without case); all rules for a blank query.
    std::vector<MemoryRule> searchRules(std::string_view query);
    // Stores the rule (normalised) as the only rule for its key and side.
    void upsertRule(const MemoryRule& rule);
    // Removes the rule; a missing rule is no error.
    void deleteRule(const Uuid& id);
    // Throws `notFound` ("Rule <id> not found") when there is no such rule.
    void setPinned(const Uuid& ruleID, bool pinned);
    // Pins `folderPath` for the key and side, creating the rule when needed. Throws
    // `invalidInput` ("Directory is unavailable or ignored", in the interface language) for
    // an unknown side or a folder that is unavailable or blacklisted.
    void pinFolder(std::string_view folderPath, const ContextKey& key, PanelActionType action);
    // Copies a domain rule, or moves a URL-path-prefix rule, to the URL path prefix
    // `prefix` on the same site, and returns the rule now at the prefix.
    MemoryRule promoteToPathPrefix(const Uuid& ruleID, std::string_view prefix);

    // ---- Resolution (defined in the resolution's own source file) ----

    // The ranked folder decision for a dialog of `action` in the snapshot's context.
    ResolutionResult resolve(const ContextSnapshot& snapshot, PanelActionType action,
                             const AppSettings& settings);
    // The application-level fallback from the most recent window-title rule.
    std::optional<MemoryRule> lastWindowFolder(const ContextSnapshot& snapshot,
                                               PanelActionType action,
                                               const std::vector<BlacklistEntry>& excluding);

    // Every rule that can apply to the snapshot for `action` (and `opposite` when given),
    // in the database's row order: the rules of its effective lookup keys (unless
    // `prefixesOnly`) and the URL-path-prefix rules whose prefix covers its URL.
    std::vector<MemoryRule> matchingRules(const ContextSnapshot& snapshot, PanelActionType action,
                                          std::optional<PanelActionType> opposite,
                                          bool prefixesOnly);

    // ---- Recent folders, favourites, blacklist ----

    // Up to `limit` recent folders that still exist and are not blacklisted, newest first.
    // Throws `CancelledError` (not a WayruneError) when `cancel` fires while it reads.
    std::vector<FolderCandidate> recentFolders(std::int64_t limit, const CancelToken& cancel = {});
    // By sort order, then creation time.
    std::vector<FavoriteFolder> favorites();
    // Adds or updates the favourite (by identifier); replaces another one with its path.
    void addFavorite(const FavoriteFolder& favorite);
    void removeFavorite(const Uuid& id);
    // Newest first, then by kind and value.
    std::vector<BlacklistEntry> blacklist();
    // Adds or updates the entry (canonicalised); replaces an equal one under another
    // identifier.
    void addBlacklistEntry(const BlacklistEntry& entry);
    void removeBlacklistEntry(const Uuid& id);
    bool isBlacklisted(const ContextSnapshot& snapshot);
    // Empties the four data tables; the schema record stays.
    void resetAll();

    // ---- Backup ----

    RuleExportBundle exportBundle(std::string_view appVersion);
    // Throws `unsupported` for a bundle schema other than 1 and `invalidInput` for an
    // invalid record, before anything is written; nothing changes on any failure.
    ImportSummary importBundle(const RuleExportBundle& bundle, ImportStrategy strategy);
    // Imports the backup document that `input` holds, reading it one record at a time
    // (`readBackupDocument`), in one transaction: on any failure, and when `progress.cancel`
    // fires (the runtime's `CancelledError`, checked every `progress.interval` records),
    // nothing changes. `progress.report` hears the count of records read every
    // `progress.interval` records, on this thread.
    ImportSummary importBackup(std::istream& input, ImportStrategy strategy,
                               const BackupImportProgress& progress);

    static WayruneError unsupportedSchema(std::int64_t version);
    void importRule(const MemoryRule& rule, ImportStrategy strategy, ImportSummary& summary);
    void importFavorite(const FavoriteFolder& favorite, ImportStrategy strategy,
                        ImportSummary& summary);
    void importBlacklistEntry(const BlacklistEntry& entry, ImportStrategy strategy,
                              ImportSummary& summary);

    // ---- Validation and row mapping ----

    // The normalised absolute folder path; throws `invalidInput` naming `fieldName`.
    static std::string validateAbsoluteDirectoryPath(
        std::string_view path, std::string_view fieldName,
        const FileSystemProbe& probe = systemFileSystemProbe());
    // The canonical form of a key; throws `invalidInput`.
    static ContextKey normalizeContextKey(const ContextKey& key);
    MemoryRule normalizeRule(const MemoryRule& rule) const;
    static MemoryRule decodeRule(const SQLiteRow& row);
    std::optional<MemoryRule> fetchRule(const Uuid& id);
    std::optional<MemoryRule> fetchRule(std::string_view storageKey, PanelActionType action);
    void insertRuleRow(const MemoryRule& rule);
    void updateRuleRow(const MemoryRule& rule);
    void upsertRuleInternal(const MemoryRule& rule);
    // Inserts and returns a first-time rule (one hit, created and used `now`).
    MemoryRule insertNewRule(const ContextKey& key, PanelActionType action,
                             const std::string& folder, bool pinned, double now);

    // ---- Internals shared by the concerns ----

    void recordRecentFolder(const std::string& folderPath, double time);
    std::vector<BlacklistEntry> fetchBlacklist();
    FavoriteFolder normalizeFavorite(const FavoriteFolder& favorite) const;
    static FavoriteFolder decodeFavorite(const SQLiteRow& row);
    static BlacklistEntry decodeBlacklist(const SQLiteRow& row);
    void upsertFavoriteInternal(const FavoriteFolder& favorite);
    void upsertBlacklistInternal(const BlacklistEntry& entry);
    // Empties the four data tables, inside the caller's transaction.
    void deleteAllRows();
    ContextKey resolveLearningTargetKey(const ContextSnapshot& snapshot, PanelActionType action);

    // The statement `matchingRules` runs: the rules for `action` (and `opposite`) whose
    // storage key is one of `exactKeys` or whose URL path prefix covers one of
    // `prefixTexts` (each expanded into its ancestors' keys, or probed with instr() when
    // it is very long). Nothing when there is nothing to look for.
    struct Statement {
        std::string sql;
        std::vector<SQLiteValue> bindings;
    };
    static std::optional<Statement> ruleQuery(std::vector<std::string> exactKeys,
                                              const std::vector<std::string>& prefixTexts,
                                              PanelActionType action,
                                              std::optional<PanelActionType> opposite);

    const WallClock& clock() const noexcept { return clock_; }
    const FileSystemProbe& probe() const noexcept { return probe_; }

private:
    // The neighbours' pure functions (lookup keys, priority, blacklist matching), called
    // through one place.
    static std::vector<ContextKey> effectiveLookupKeys(const ContextSnapshot& snapshot);
    static std::vector<MemoryRule> sortByPriority(std::vector<MemoryRule> rules);
    bool blacklistMatches(const ContextSnapshot& snapshot,
                          const std::vector<BlacklistEntry>& entries) const;
    bool isFolderBlacklisted(std::string_view folder,
                             const std::vector<BlacklistEntry>& entries) const;
    BlacklistEntry canonicalizeBlacklistEntry(const BlacklistEntry& entry) const;

    bool isUsableFolder(std::string_view folder) const;
    Uuid newID() { return uuids_.next(); }

    std::string databaseURL_;
    const WallClock& clock_;
    UuidGenerator& uuids_;
    const FileSystemProbe& probe_;
    std::shared_ptr<SQLiteDatabase> db_;
};

}  // namespace wayrune
