#include "MemoryEngine/SchemaMigrator.hpp"

#include <gtest/gtest.h>

#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

class SchemaMigratorTest : public ::testing::Test {
protected:
    std::unique_ptr<SQLiteDatabase> open() {
        return std::make_unique<SQLiteDatabase>(SQLiteDatabase::fileURL(dir / "memory.sqlite"));
    }
    // Every table and named index, in name order.
    static std::vector<std::string> schemaObjects(SQLiteDatabase& db) {
        std::vector<std::string> names;
        for (const auto& row : db.query(
                 "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                 "ORDER BY name;")) {
            names.push_back(row.string(0));
        }
        return names;
    }
    static std::vector<SQLiteRow> migrationRows(SQLiteDatabase& db) {
        return db.query("SELECT version, name, applied_at FROM schema_migrations;");
    }

    test::TempFolder dir;
    VirtualClock clock{1'750'000'000.0};
};

const std::vector<std::string> fullSchema{
    "table blacklist",
    "table favorites",
    "index idx_blacklist_kind",
    "index idx_favorites_sort",
    "index idx_memory_rules_ordering",
    "index idx_memory_rules_recent_title",
    "index idx_memory_rules_source_action",
    "index idx_recent_folders_last_used",
    "table memory_rules",
    "table recent_folders",
    "table schema_migrations",
};

TEST_F(SchemaMigratorTest, MigratesANewFileOnceAndLeavesACurrentOneAlone) {
    auto db = open();
    SchemaMigrator::migrate(*db, clock);
    EXPECT_EQ(schemaObjects(*db), fullSchema);
    ASSERT_EQ(migrationRows(*db).size(), 1u);
    EXPECT_EQ(migrationRows(*db)[0], (SQLiteRow{{SQLiteInteger{1}, SQLiteText{"initial_schema"},
                                                 SQLiteDouble{1'750'000'000.0}}}));
    EXPECT_EQ(SchemaMigrator::currentVersion(*db), 1);

    db.reset();
    clock.advance(60);
    db = open();
    SchemaMigrator::migrate(*db, clock);
    EXPECT_EQ(migrationRows(*db).size(), 1u);
    EXPECT_EQ(migrationRows(*db)[0].real(2), 1'750'000'000.0);
}

TEST_F(SchemaMigratorTest, AppliesTheFirstMigrationToTablesThatExistWithoutARecord) {
    auto db = open();
    SchemaMigrator::migrate(*db, clock);
    db->execute("DELETE FROM schema_migrations;");
    EXPECT_EQ(SchemaMigrator::currentVersion(*db), 0);
    SchemaMigrator::migrate(*db, clock);
    EXPECT_EQ(SchemaMigrator::currentVersion(*db), 1);
    EXPECT_EQ(schemaObjects(*db), fullSchema);
}

TEST_F(SchemaMigratorTest, RefusesANewerSchemaAndChangesNothing) {
    auto db = open();
    db->execute(
        "CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY NOT NULL, "
        "name TEXT NOT NULL, applied_at REAL NOT NULL);");
    db->execute("INSERT INTO schema_migrations VALUES (2, 'future', 0);");
    try {
        SchemaMigrator::migrate(*db, clock);
        FAIL() << "expected the newer schema to be refused";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::unsupported);
        EXPECT_EQ(error.message(), "Database schema version 2 is newer than supported version 1");
    }
    EXPECT_EQ(schemaObjects(*db), std::vector<std::string>{"table schema_migrations"});
}

TEST_F(SchemaMigratorTest, AFailingMigrationLeavesNoRecordAndNoTables) {
    auto db = open();
    // A view in the way of the first table makes the migration fail halfway.
    db->execute("CREATE VIEW favorites AS SELECT 1;");
    EXPECT_THROW(SchemaMigrator::migrate(*db, clock), WayruneError);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(schemaObjects(*db),
              (std::vector<std::string>{"view favorites", "table schema_migrations"}));
    EXPECT_TRUE(migrationRows(*db).empty());
}

TEST_F(SchemaMigratorTest, TheSchemaEnforcesItsUniqueKeysAndDefaults) {
    auto db = open();
    SchemaMigrator::migrate(*db, clock);
    db->execute(
        "INSERT INTO memory_rules (id, category, source_type, scope, value, storage_key, action, "
        "folder_path, created_at, last_used_at) VALUES ('A', 'browser', 'domain', '', 'x', "
        "'domain||x', 'open', '/tmp', 0, 0);");
    db->execute(
        "INSERT INTO favorites (id, path, display_name, created_at) VALUES ('A', '/a', "
        "'a', 0);");
    db->execute("INSERT INTO blacklist (id, kind, value, created_at) VALUES ('A', 'app', 'x', 0);");
    for (const char* duplicate : {
             "INSERT INTO memory_rules (id, category, source_type, scope, value, storage_key, "
             "action, folder_path, created_at, last_used_at) VALUES ('B', 'browser', 'domain', "
             "'', 'x', 'domain||x', 'open', '/other', 0, 0);",
             "INSERT INTO favorites (id, path, display_name, created_at) VALUES ('B', '/a', 'b', "
             "0);",
             "INSERT INTO blacklist (id, kind, value, created_at) VALUES ('B', 'app', 'x', 0);",
         }) {
        EXPECT_THROW(db->execute(duplicate), WayruneError) << duplicate;
    }
    EXPECT_EQ(db->query("SELECT scope FROM blacklist;")[0].values[0], SQLiteValue(SQLiteText{""}));
    EXPECT_EQ(db->query("SELECT is_pinned, hit_count FROM memory_rules;")[0],
              (SQLiteRow{{SQLiteInteger{0}, SQLiteInteger{1}}}));
}

}  // namespace
}  // namespace wayrune
