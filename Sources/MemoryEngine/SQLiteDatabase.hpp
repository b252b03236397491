#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "MemoryEngine/SQLiteRow.hpp"
#include "MemoryEngine/SQLiteValue.hpp"

struct sqlite3;

namespace wayrune {

// The memory store's one connection to its database file. Every failure is a
// `WayruneError`; SQLite failures are `storage` errors whose message is what failed, " (",
// SQLite's result code, "): " and SQLite's error text.
//
// Not thread-safe: one caller at a time (the memory store runs all its work on its serial
// executor). Shared by reference; the connection closes when the last owner lets go.
class SQLiteDatabase {
public:
    // Where the "SQLiteDatabase" log category goes; the default writes to standard error.
    using LogSink = std::function<void(std::string_view message)>;

    // Opens or creates the database at a file URL ("file:///path/memory.sqlite").
    // Creates missing folders with mode 0700, hardens the application's own folder to 0700,
    // keeps the database and its "-wal" and "-shm" files at mode 0600, and sets the
    // connection pragmas (5 s busy time-out first, then WAL, synchronous NORMAL, foreign keys).
    // Throws `invalidInput` for a URL that is not a file URL (before touching the disk) and
    // `storage` when the folder cannot be created or the database cannot be opened.
    explicit SQLiteDatabase(const std::string& url, LogSink errorLog = {});
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // The file URL of a local path, percent-encoding what a URL path cannot carry.
    static std::string fileURL(const std::filesystem::path& path);

    const std::string& url() const noexcept { return url_; }
    const std::filesystem::path& path() const noexcept { return path_; }
    int transactionDepth() const noexcept { return transactionDepth_; }

    // Runs one statement to completion and returns the number of rows it changed
    // (`sqlite3_changes`). Values are bound to the `?` parameters in order, never spliced.
    int execute(std::string_view sql, const std::vector<SQLiteValue>& bindings = {});

    // Runs one statement and returns all its rows.
    std::vector<SQLiteRow> query(std::string_view sql,
                                 const std::vector<SQLiteValue>& bindings = {});

    // Runs `body` in a transaction ("BEGIN IMMEDIATE") or, when one is open already, in a
    // savepoint ("sp_<depth>"), and returns its value. Whatever `body` throws (of any type)
    // rolls its level back and is rethrown; a failing rollback is swallowed so the body's
    // failure is the one reported. A failing commit or release rolls back and throws.
    template <class Body>
    std::invoke_result_t<Body&> inTransaction(Body&& body) {
        TransactionScope scope(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
            body();
            scope.commit();
        } else {
            auto result = body();
            scope.commit();
            return result;
        }
    }

    // Sets the folder's mode to 0700 when it is the application's own folder ("Wayrune",
    // "Wayrune-Sandbox") or a storage-safe-mode folder ("Wayrune-degraded-..."); other
    // folders keep their permissions. Failures are ignored.
    static void hardenDirectoryPermissionsIfOwned(const std::filesystem::path& folder);
    // Sets mode 0600 on the database file and its "-wal" and "-shm" files where they exist.
    static void hardenDatabaseFilePermissions(const std::filesystem::path& databasePath);

private:
    // One level of `inTransaction`: begins on construction, rolls back on destruction
    // unless committed.
    class TransactionScope {
    public:
        explicit TransactionScope(SQLiteDatabase& db);
        ~TransactionScope();
        TransactionScope(const TransactionScope&) = delete;
        TransactionScope& operator=(const TransactionScope&) = delete;
        void commit();

    private:
        SQLiteDatabase& db_;
        std::string savepoint_;  // empty for the outermost level
        bool open_ = true;
    };

    void configurePragmas();
    void executeIgnoringFailure(std::string_view sql) noexcept;
    void log(std::string_view message) const;

    sqlite3* handle_ = nullptr;
    int transactionDepth_ = 0;
    std::string url_;
    std::filesystem::path path_;
    LogSink errorLog_;
};

}  // namespace wayrune
