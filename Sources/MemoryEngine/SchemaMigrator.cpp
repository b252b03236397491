#include "MemoryEngine/SchemaMigrator.hpp"

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr const char* createMigrationsTable = R"(CREATE TABLE IF NOT EXISTS schema_migrations (
    version INTEGER PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    applied_at REAL NOT NULL
);)";

constexpr const char* createRecentTitleIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_memory_rules_recent_title
ON memory_rules(scope, action, last_used_at DESC) WHERE source_type = 'windowTitle';)";

}  // namespace

const std::vector<SchemaMigrator::Migration>& SchemaMigrator::migrations() {
    static const std::vector<Migration> list{
        {1,
         "initial_schema",
         {
             R"(CREATE TABLE IF NOT EXISTS memory_rules (
    id TEXT PRIMARY KEY NOT NULL,
    category TEXT NOT NULL,
    source_type TEXT NOT NULL,
    scope TEXT NOT NULL,
    value TEXT NOT NULL,
    storage_key TEXT NOT NULL,
    action TEXT NOT NULL,
    folder_path TEXT NOT NULL,
    is_pinned INTEGER NOT NULL DEFAULT 0,
    hit_count INTEGER NOT NULL DEFAULT 1,
    created_at REAL NOT NULL,
    last_used_at REAL NOT NULL,
    note TEXT,
    UNIQUE(storage_key, action)
);)",
             R"(CREATE INDEX IF NOT EXISTS idx_memory_rules_source_action
    ON memory_rules(source_type, action, value);)",
             R"(CREATE INDEX IF NOT EXISTS idx_memory_rules_ordering
    ON memory_rules(is_pinned DESC, last_used_at DESC, hit_count DESC);)",
             R"(CREATE TABLE IF NOT EXISTS recent_folders (
    folder_path TEXT PRIMARY KEY NOT NULL,
    display_name TEXT NOT NULL,
    use_count INTEGER NOT NULL DEFAULT 1,
    last_used_at REAL NOT NULL
);)",
             R"(CREATE INDEX IF NOT EXISTS idx_recent_folders_last_used
    ON recent_folders(last_used_at DESC, use_count DESC);)",
             R"(CREATE TABLE IF NOT EXISTS favorites (
    id TEXT PRIMARY KEY NOT NULL,
    path TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at REAL NOT NULL
);)",
             R"(CREATE INDEX IF NOT EXISTS idx_favorites_sort
    ON favorites(sort_order ASC, created_at ASC);)",
             R"(CREATE TABLE IF NOT EXISTS blacklist (
    id TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL,
    value TEXT NOT NULL,
    scope TEXT NOT NULL DEFAULT '',
    created_at REAL NOT NULL,
    UNIQUE(kind, value, scope)
);)",
             R"(CREATE INDEX IF NOT EXISTS idx_blacklist_kind
    ON blacklist(kind);)",
         }},
    };
    return list;
}

std::int64_t SchemaMigrator::newestVersion() {
    return migrations().back().version;
}

std::int64_t SchemaMigrator::currentVersion(SQLiteDatabase& db) {
    const auto rows = db.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations;");
    return rows.empty() ? 0 : rows.front().int64(0);
}

void SchemaMigrator::migrate(SQLiteDatabase& db, const WallClock& clock) {
    db.execute(createMigrationsTable);
    const auto current = currentVersion(db);
    if (current > newestVersion()) {
        throw WayruneError::unsupported("Database schema version " + std::to_string(current) +
                                        " is newer than supported version " +
                                        std::to_string(newestVersion()));
    }
    for (const auto& migration : migrations()) {
        if (migration.version <= current)
            continue;
        db.inTransaction([&] {
            for (const auto& statement : migration.statements)
                db.execute(statement);
            db.execute(
                "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?);",
                {SQLiteInteger{migration.version}, SQLiteText{migration.name},
                 SQLiteDouble{clock.now()}});
        });
    }
    db.execute(createRecentTitleIndex);
}

}  // namespace wayrune
