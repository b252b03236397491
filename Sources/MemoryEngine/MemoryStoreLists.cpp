// Recent folders, favourites, the blacklist store, and the reset.
#include <algorithm>

#include "MemoryEngine/MemoryStore.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

void MemoryStore::recordRecentFolder(const std::string& folderPath, double time) {
    db_->execute(R"(INSERT INTO recent_folders (folder_path, display_name, use_count, last_used_at)
VALUES (?, ?, 1, ?)
ON CONFLICT(folder_path) DO UPDATE SET
    display_name = excluded.display_name,
    use_count = recent_folders.use_count + 1,
    last_used_at = CASE
        WHEN excluded.last_used_at >= recent_folders.last_used_at THEN excluded.last_used_at
        ELSE recent_folders.last_used_at
    END;)",
                 {SQLiteText{folderPath},
                  SQLiteText{PathUtilities::displayName(folderPath, probe_)}, SQLiteDouble{time}});
    db_->execute(R"(DELETE FROM recent_folders
WHERE folder_path NOT IN (
    SELECT folder_path FROM recent_folders
    ORDER BY last_used_at DESC, use_count DESC
    LIMIT ?
);)",
                 {SQLiteInteger{recentRetentionLimit}});
}

std::vector<FolderCandidate> MemoryStore::recentFolders(std::int64_t limit,
                                                        const CancelToken& cancel) {
    if (limit <= 0)
        return {};
    const auto entries = fetchBlacklist();
    // Read a page at a time and stop as soon as enough usable folders are found.
    const std::int64_t pageSize = std::clamp<std::int64_t>(limit, 8, 64);

    std::vector<FolderCandidate> candidates;
    for (std::int64_t offset = 0;; offset += pageSize) {
        const auto rows = db_->query(R"(SELECT folder_path, display_name
FROM recent_folders
ORDER BY last_used_at DESC, use_count DESC
LIMIT ? OFFSET ?;)",
                                     {SQLiteInteger{pageSize}, SQLiteInteger{offset}});
        for (const auto& row : rows) {
            cancel.throwIfCancelled();
            const auto& path = row.string(0);
            if (isFolderBlacklisted(path, entries) || !isUsableFolder(path))
                continue;
            FolderCandidate candidate;
            candidate.path = path;
            candidate.displayName = row.string(1);
            candidate.source = FolderCandidate::Source::recent;
            candidate.confidence = ConfidenceTier::low;
            candidate.isAvailable = true;
            candidates.push_back(std::move(candidate));
            if (static_cast<std::int64_t>(candidates.size()) >= limit)
                return candidates;
        }
        if (static_cast<std::int64_t>(rows.size()) < pageSize)
            return candidates;
    }
}

FavoriteFolder MemoryStore::decodeFavorite(const SQLiteRow& row) {
    FavoriteFolder favorite;
    favorite.id = row.uuid(0);
    favorite.path = row.string(1);
    favorite.displayName = row.string(2);
    favorite.sortOrder = row.int64(3);
    favorite.createdAt = row.real(4);
    return favorite;
}

std::vector<FavoriteFolder> MemoryStore::favorites() {
    std::vector<FavoriteFolder> list;
    for (const auto& row : db_->query(R"(SELECT id, path, display_name, sort_order, created_at
FROM favorites
ORDER BY sort_order ASC, created_at ASC;)")) {
        list.push_back(decodeFavorite(row));
    }
    return list;
}

FavoriteFolder MemoryStore::normalizeFavorite(const FavoriteFolder& favorite) const {
    requireLength(favorite.displayName, "FavoriteFolder.displayName", maxNameBytes);
    FavoriteFolder result = favorite;
    result.path = validateAbsoluteDirectoryPath(favorite.path, "FavoriteFolder.path", probe_);
    result.displayName = unicode::trimWhiteSpace(favorite.displayName);
    if (result.displayName.empty()) {
        result.displayName = PathUtilities::displayName(result.path, probe_);
    }
    return result;
}

void MemoryStore::upsertFavoriteInternal(const FavoriteFolder& favorite) {
    db_->execute("DELETE FROM favorites WHERE path = ? AND id != ?;",
                 {SQLiteText{favorite.path}, SQLiteText{favorite.id.text()}});
    db_->execute(R"(INSERT INTO favorites (id, path, display_name, sort_order, created_at)
VALUES (?, ?, ?, ?, ?)
ON CONFLICT(id) DO UPDATE SET
    path = excluded.path,
    display_name = excluded.display_name,
    sort_order = excluded.sort_order,
    created_at = excluded.created_at;)",
                 {SQLiteText{favorite.id.text()}, SQLiteText{favorite.path},
                  SQLiteText{favorite.displayName}, SQLiteInteger{favorite.sortOrder},
                  SQLiteDouble{favorite.createdAt}});
}

void MemoryStore::addFavorite(const FavoriteFolder& favorite) {
    const auto normalized = normalizeFavorite(favorite);
    db_->inTransaction([&] { upsertFavoriteInternal(normalized); });
}

void MemoryStore::removeFavorite(const Uuid& id) {
    db_->execute("DELETE FROM favorites WHERE id = ?;", {SQLiteText{id.text()}});
}

BlacklistEntry MemoryStore::decodeBlacklist(const SQLiteRow& row) {
    const auto& kindText = row.string(1);
    const auto kind = enumFromText<BlacklistEntry::Kind>(kindText);
    if (!kind)
        throw WayruneError::storage("Unknown BlacklistEntry.Kind in DB: " + kindText);
    BlacklistEntry entry;
    entry.id = row.uuid(0);
    entry.kind = *kind;
    entry.value = row.string(2);
    entry.scope = row.string(3);
    entry.createdAt = row.real(4);
    return entry;
}

std::vector<BlacklistEntry> MemoryStore::fetchBlacklist() {
    std::vector<BlacklistEntry> entries;
    for (const auto& row : db_->query(R"(SELECT id, kind, value, scope, created_at
FROM blacklist
ORDER BY created_at DESC, kind ASC, value ASC;)")) {
        entries.push_back(decodeBlacklist(row));
    }
    return entries;
}

std::vector<BlacklistEntry> MemoryStore::blacklist() {
    return fetchBlacklist();
}

void MemoryStore::upsertBlacklistInternal(const BlacklistEntry& entry) {
    const std::string kind(toText(entry.kind));
    db_->execute("DELETE FROM blacklist WHERE kind = ? AND value = ? AND scope = ? AND id != ?;",
                 {SQLiteText{kind}, SQLiteText{entry.value}, SQLiteText{entry.scope},
                  SQLiteText{entry.id.text()}});
    db_->execute(R"(INSERT INTO blacklist (id, kind, value, scope, created_at)
VALUES (?, ?, ?, ?, ?)
ON CONFLICT(id) DO UPDATE SET
    kind = excluded.kind,
    value = excluded.value,
    scope = excluded.scope,
    created_at = excluded.created_at;)",
                 {SQLiteText{entry.id.text()}, SQLiteText{kind}, SQLiteText{entry.value},
                  SQLiteText{entry.scope}, SQLiteDouble{entry.createdAt}});
}

void MemoryStore::addBlacklistEntry(const BlacklistEntry& entry) {
    const auto canonical = canonicalizeBlacklistEntry(entry);
    db_->inTransaction([&] { upsertBlacklistInternal(canonical); });
}

void MemoryStore::removeBlacklistEntry(const Uuid& id) {
    db_->execute("DELETE FROM blacklist WHERE id = ?;", {SQLiteText{id.text()}});
}

bool MemoryStore::isBlacklisted(const ContextSnapshot& snapshot) {
    return blacklistMatches(snapshot, fetchBlacklist());
}

void MemoryStore::deleteAllRows() {
    db_->execute("DELETE FROM memory_rules;");
    db_->execute("DELETE FROM recent_folders;");
    db_->execute("DELETE FROM favorites;");
    db_->execute("DELETE FROM blacklist;");
}

void MemoryStore::resetAll() {
    db_->inTransaction([&] { deleteAllRows(); });
}

}  // namespace wayrune
