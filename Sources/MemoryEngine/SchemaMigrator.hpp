#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"

namespace wayrune {

// Brings a freshly opened memory database to the current schema.
class SchemaMigrator {
public:
    struct Migration {
        std::int64_t version = 0;
        std::string name;
        std::vector<std::string> statements;
    };

    // The known migrations, versions strictly increasing; the last one's version is the
    // newest schema this build reads and writes.
    static const std::vector<Migration>& migrations();
    static std::int64_t newestVersion();

    // Creates `schema_migrations`, refuses a database of a newer schema (`unsupported`,
    // nothing changed), applies each missing migration in its own transaction (stamped with
    // `clock`'s time), then makes sure of the window-title index. Any SQLite failure is the
    // database's `storage` error, after the failing migration was rolled back.
    static void migrate(SQLiteDatabase& db, const WallClock& clock);

    // The highest applied version; 0 when none.
    static std::int64_t currentVersion(SQLiteDatabase& db);

    SchemaMigrator() = delete;
};

}  // namespace wayrune
