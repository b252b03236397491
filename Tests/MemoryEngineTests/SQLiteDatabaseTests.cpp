#include "MemoryEngine/SQLiteDatabase.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <stdexcept>

#include "MemoryEngineTests/ErrorOf.hpp"
#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

using test::errorOf;
using test::modeOf;
using test::TempFolder;

class SQLiteDatabaseTest : public ::testing::Test {
protected:
    std::string urlFor(const std::string& name) const {
        return SQLiteDatabase::fileURL(dir / name);
    }
    std::unique_ptr<SQLiteDatabase> open(const std::string& name = "memory.sqlite") {
        return std::make_unique<SQLiteDatabase>(
            urlFor(name), [this](std::string_view message) { logged.emplace_back(message); });
    }
    std::int64_t count(SQLiteDatabase& db, const std::string& table) {
        return db.query("SELECT COUNT(*) FROM " + table + ";").front().int64(0);
    }

    TempFolder dir;
    std::vector<std::string> logged;
};

TEST_F(SQLiteDatabaseTest, RefusesAURLThatIsNotAFileURLBeforeCreatingAnything) {
    const auto url = "https://example.com" + (dir / "new/memory.sqlite").string();
    const auto error = errorOf([&] { SQLiteDatabase db(url); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
    EXPECT_EQ(error.message(), "databaseURL must be a file URL: " + url);
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

TEST_F(SQLiteDatabaseTest, CreatesTheFolderChainAndKeepsEveryFileOwnerOnly) {
    auto db = open("a/b/Wayrune/memory.sqlite");
    db->execute("CREATE TABLE t (x INTEGER);");
    db->execute("INSERT INTO t VALUES (1);");
    EXPECT_EQ(modeOf(dir / "a"), 0700u);
    EXPECT_EQ(modeOf(dir / "a/b/Wayrune"), 0700u);
    for (const char* file : {"memory.sqlite", "memory.sqlite-wal", "memory.sqlite-shm"}) {
        EXPECT_EQ(modeOf(dir / "a/b/Wayrune" / file), 0600u) << file;
    }
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(SQLiteDatabaseTest, HardensOnlyTheApplicationsOwnExistingFolders) {
    for (const char* name : {"Wayrune", "Wayrune-Sandbox", "Wayrune-degraded-1234", "Other"}) {
        const auto folder = dir.makeFolder(name);
        ::chmod(folder.c_str(), 0755);
        open(std::string(name) + "/memory.sqlite");
        EXPECT_EQ(modeOf(folder), std::string(name) == "Other" ? 0755u : 0700u) << name;
    }
}

TEST_F(SQLiteDatabaseTest, ReportsAFolderThatCannotBeCreated) {
    { std::ofstream blocker(dir / "file"); }
    const auto error = errorOf([&] { open("file/sub/memory.sqlite"); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
    EXPECT_EQ(error.message(), "Failed to create database directory '" +
                                   (dir / "file/sub").string() + "': Not a directory");
}

TEST_F(SQLiteDatabaseTest, DecodesPercentEscapesInTheURL) {
    SQLiteDatabase db(SQLiteDatabase::fileURL(dir / "with space/#1.sqlite"));
    EXPECT_EQ(db.path(), dir / "with space/#1.sqlite");
    EXPECT_TRUE(std::filesystem::exists(dir / "with space/#1.sqlite"));
    EXPECT_EQ(
        errorOf([&] { SQLiteDatabase bad("file://" + dir.path().string() + "/a%00b"); }).kind(),
        WayruneError::Kind::invalidInput);
}

TEST_F(SQLiteDatabaseTest, LogsOnceWhenSQLiteKeepsAnotherJournalMode) {
    // A second connection that holds the write lock of a rollback-journal database
    // makes the switch to WAL impossible (the pragma itself fails, so no mode is reported);
    // the connection still opens and works in the old mode.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "locked.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "CREATE TABLE t (x); BEGIN IMMEDIATE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto db = open("locked.sqlite");
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front(),
              "SQLite journal_mode fell back to '' instead of WAL for locked.sqlite");
    EXPECT_EQ(db->query("SELECT COUNT(*) FROM t;").front().int64(0), 0);
}

// The default file-system layer with its sleep reported: SQLite sleeps there, and only
// there, while a busy time-out waits for a lock, so a test can release the lock once the
// wait has begun instead of guessing a moment.
class SleepReportingVFS {
public:
    SleepReportingVFS() : base_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *base_;
        vfs_.zName = "wayrune-sleep-reporting";
        vfs_.xSleep = &SleepReportingVFS::sleep;
        instance_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleepReportingVFS() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        instance_ = nullptr;
    }
    std::future<void> firstSleep() { return slept_.get_future(); }
    void report() {
        if (!reported_.exchange(true))
            slept_.set_value();
    }

private:
    static int sleep(sqlite3_vfs*, int microseconds) {
        instance_->report();
        return instance_->base_->xSleep(instance_->base_, microseconds);
    }

    static inline SleepReportingVFS* instance_ = nullptr;
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_{};
    std::promise<void> slept_;
    std::atomic<bool> reported_{false};
};

// Another process holding a rollback-journal database's exclusive lock for a moment must
// not make opening fail: the busy time-out applies from the first statement on.
TEST_F(SQLiteDatabaseTest, OpeningWaitsForAMomentaryExclusiveLock) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "busy.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    SleepReportingVFS vfs;
    auto waiting = vfs.firstSleep();
    std::atomic<bool> done{false};
    auto opened = std::async(std::launch::async, [&] {
        struct Finish {
            SleepReportingVFS& vfs;
            std::atomic<bool>& done;
            ~Finish() {
                done = true;
                vfs.report();  // an open that fails at once ends the wait as well
            }
        } finish{vfs, done};
        return open("busy.sqlite");
    });
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(done) << "opening did not wait for the lock";
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::unique_ptr<SQLiteDatabase> db;
    try {
        db = opened.get();
    } catch (const WayruneError& error) {
        FAIL() << error.description();
    }
    EXPECT_EQ(count(*db, "t"), 1);
}

TEST_F(SQLiteDatabaseTest, ExecuteReturnsTheChangedRowCount) {
    auto db = open();
    db->execute("CREATE TABLE t (x INTEGER);");
    for (int i = 0; i < 3; ++i)
        db->execute("INSERT INTO t VALUES (?);", {SQLiteInteger{i}});
    EXPECT_EQ(db->execute("UPDATE t SET x = 9 WHERE x = 42;"), 0);
    EXPECT_EQ(db->execute("DELETE FROM t;"), 3);
}

TEST_F(SQLiteDatabaseTest, QueryReturnsTypedValuesAndBindsEveryKind) {
    auto db = open();
    EXPECT_TRUE(db->query("SELECT 1 WHERE 0;").empty());
    const auto rows = db->query(
        "SELECT ?, ?, ?, ?, '', x'41';",
        {SQLiteInteger{-7}, SQLiteDouble{2.5}, SQLiteText{"it's; DROP TABLE t; --"}, SQLiteNull{}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].values,
              (std::vector<SQLiteValue>{SQLiteInteger{-7}, SQLiteDouble{2.5},
                                        SQLiteText{"it's; DROP TABLE t; --"}, SQLiteNull{},
                                        SQLiteText{""}, SQLiteText{"A"}}));
}

TEST_F(SQLiteDatabaseTest, ReportsSQLiteFailuresWithCodeAndText) {
    auto db = open();
    db->execute("CREATE TABLE t (x INTEGER UNIQUE);");
    db->execute("INSERT INTO t VALUES (1);");
    const struct {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] {
             db->query("SELECT ?, ?;", {SQLiteInteger{1}, SQLiteInteger{2}, SQLiteInteger{3}});
         },
         "SQLite bind failed at parameter 3 (25): column index out of range"},
        {[&] { db->execute("SELEC 1;"); },
         "SQLite prepare failed (1): near \"SELEC\": syntax error"},
        {[&] { db->execute("   "); }, "SQLite prepare failed (0): not an error"},
        {[&] { db->execute("INSERT INTO t VALUES (1);"); },
         "SQLite step failed (19): UNIQUE constraint failed: t.x"},
    };
    for (const auto& entry : cases) {
        const auto error = errorOf(entry.call);
        EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
        EXPECT_EQ(error.message(), entry.message);
    }
}

TEST_F(SQLiteDatabaseTest, NestedFailureRollsBackOnlyItsSavepoint) {
    auto db = open();
    db->execute("CREATE TABLE t (x INTEGER);");
    db->inTransaction([&] {
        db->execute("INSERT INTO t VALUES (1);");
        EXPECT_EQ(db->transactionDepth(), 1);
        try {
            db->inTransaction([&] {
                EXPECT_EQ(db->transactionDepth(), 2);
                db->execute("INSERT INTO t VALUES (2);");
                throw WayruneError::notFound("inner");
            });
        } catch (const WayruneError&) {
        }
        EXPECT_EQ(db->transactionDepth(), 1);
        db->inTransaction([&] { db->execute("INSERT INTO t VALUES (3);"); });
    });
    EXPECT_EQ(db->transactionDepth(), 0);
    const auto rows = db->query("SELECT x FROM t ORDER BY x;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].int64(0), 1);
    EXPECT_EQ(rows[1].int64(0), 3);
}

TEST_F(SQLiteDatabaseTest, OuterFailureOfAnyTypeRollsBackReleasedSavepointsToo) {
    auto db = open();
    db->execute("CREATE TABLE t (x INTEGER);");
    EXPECT_THROW(db->inTransaction([&] {
        db->execute("INSERT INTO t VALUES (1);");
        db->inTransaction([&] { db->execute("INSERT INTO t VALUES (2);"); });
        throw std::runtime_error("not a WayruneError");
    }),
                 std::runtime_error);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(count(*db, "t"), 0);
    // The connection is usable afterwards and the value of the body comes back.
    EXPECT_EQ(db->inTransaction([&] { return db->execute("INSERT INTO t VALUES (5);"); }), 1);
}

TEST_F(SQLiteDatabaseTest, WriteLockHeldElsewhereFailsTheBeginAndLosesNothing) {
    {
        auto db = open();
        db->execute("CREATE TABLE t (x INTEGER);");
        db->execute("INSERT INTO t VALUES (1);");
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "memory.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto db = open();
        db->execute("PRAGMA busy_timeout = 0;");  // do not wait five seconds in a test
        const auto error =
            errorOf([&] { db->inTransaction([&] { db->execute("INSERT INTO t VALUES (2);"); }); });
        EXPECT_EQ(error.message(), "SQLite step failed (5): database is locked");
        EXPECT_EQ(db->transactionDepth(), 0);
    }
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto reopened = open();
    EXPECT_EQ(count(*reopened, "t"), 1);
}

struct AccessorCase {
    std::string name;
    SQLiteValue value;
    std::function<std::string(const SQLiteRow&)> read;  // the value read, as text
    std::string expected;                               // the text, or the error message
};

class SQLiteRowAccessorTest : public ::testing::TestWithParam<AccessorCase> {};

TEST_P(SQLiteRowAccessorTest, ReadsOrFailsWithItsMessage) {
    const auto& entry = GetParam();
    const SQLiteRow row{{entry.value}};
    try {
        EXPECT_EQ(entry.read(row), entry.expected);
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
        EXPECT_EQ(error.message(), entry.expected);
    }
}

std::string int0(const SQLiteRow& row) {
    return std::to_string(row.int64(0));
}
std::string real0(const SQLiteRow& row) {
    return std::to_string(row.real(0));
}
std::string string0(const SQLiteRow& row) {
    return row.string(0);
}
std::string optional0(const SQLiteRow& row) {
    return row.optionalString(0).value_or("<none>");
}

INSTANTIATE_TEST_SUITE_P(
    Accessors, SQLiteRowAccessorTest,
    ::testing::Values(
        AccessorCase{"IntegerFromReal", SQLiteDouble{2.9}, int0, "2"},
        AccessorCase{"IntegerFromNegativeReal", SQLiteDouble{-2.9}, int0, "-2"},
        AccessorCase{"IntegerFromLowestReal", SQLiteDouble{-9223372036854775808.0}, int0,
                     "-9223372036854775808"},
        AccessorCase{"IntegerFromHugeReal", SQLiteDouble{9223372036854775808.0}, int0,
                     "REAL value at column 0 does not fit a 64-bit integer"},
        AccessorCase{"IntegerFromInfinity", SQLiteDouble{std::numeric_limits<double>::infinity()},
                     int0, "REAL value at column 0 does not fit a 64-bit integer"},
        AccessorCase{"IntegerFromNaN", SQLiteDouble{std::nan("")}, int0,
                     "REAL value at column 0 does not fit a 64-bit integer"},
        AccessorCase{"IntegerFromText", SQLiteText{"1"}, int0, "Expected INTEGER at column 0"},
        AccessorCase{"RealFromInteger", SQLiteInteger{7}, real0, "7.000000"},
        AccessorCase{"RealFromNull", SQLiteNull{}, real0, "Expected REAL at column 0"},
        AccessorCase{"TextFromNull", SQLiteNull{}, string0, "Expected TEXT at column 0"},
        AccessorCase{"OptionalFromNull", SQLiteNull{}, optional0, "<none>"},
        AccessorCase{"OptionalFromInteger", SQLiteInteger{1}, optional0,
                     "Expected TEXT or NULL at column 0"},
        AccessorCase{"UuidInEitherCase", SQLiteText{"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"},
                     [](const SQLiteRow& row) { return row.uuid(0).text(); },
                     "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
        AccessorCase{"UuidFromBadText", SQLiteText{"not-a-uuid"},
                     [](const SQLiteRow& row) { return row.uuid(0).text(); },
                     "Invalid UUID string at column 0: not-a-uuid"},
        AccessorCase{"IndexOutOfRange", SQLiteInteger{1},
                     [](const SQLiteRow& row) { return row.string(1); },
                     "Column index 1 out of range"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wayrune
