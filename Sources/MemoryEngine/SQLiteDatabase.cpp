#include "MemoryEngine/SQLiteDatabase.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/WayruneConstants.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr std::string_view degradedFolderPrefix = "Wayrune-degraded-";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string errorMessage(sqlite3* handle, std::string_view what, int code) {
    std::string message(what);
    message += " (" + std::to_string(code) + "): ";
    message += handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    return message;
}

WayruneError makeError(sqlite3* handle, std::string_view what, int code) {
    return WayruneError::storage(errorMessage(handle, what, code));
}

// The local path of a "file://" URL with an empty or "localhost" host, percent-decoded;
// nothing for anything else, including a path that decodes to a NUL byte (the file
// system would see a shorter path than the one named).
std::optional<std::string> pathOfFileURL(const std::string& url) {
    const auto components = URLComponents::parse(url);
    if (!components || !components->isFileURL())
        return std::nullopt;
    const auto host = components->host();
    if (host && !host->empty() && *host != "localhost")
        return std::nullopt;
    return URLComponents::filePathOf(url);
}

// Creates the folder and its missing parents, each new one with mode 0700. Returns the
// error text of the first failure, or nothing.
std::optional<std::string> createFolderChain(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (part == current.root_path() || part.empty())
            continue;
        if (::mkdir(current.c_str(), 0700) == 0)
            continue;
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        return std::string(std::strerror(error == EEXIST ? ENOTDIR : error));
    }
    return std::nullopt;
}

void defaultErrorLog(std::string_view message) {
    std::clog << "[SQLiteDatabase] " << message << '\n';
}

}  // namespace

std::string SQLiteDatabase::fileURL(const std::filesystem::path& path) {
    return "file://" + percentEncode(path.string(), "/!$&'()*+,;=:@");
}

SQLiteDatabase::SQLiteDatabase(const std::string& url, LogSink errorLog)
    : url_(url), errorLog_(errorLog ? std::move(errorLog) : LogSink(defaultErrorLog)) {
    const auto path = pathOfFileURL(url);
    if (!path)
        throw WayruneError::invalidInput("databaseURL must be a file URL: " + url);
    path_ = std::filesystem::path(*path).lexically_normal();

    const auto folder = path_.parent_path();
    if (const auto failure = createFolderChain(folder)) {
        throw WayruneError::storage("Failed to create database directory '" + folder.string() +
                                    "': " + *failure);
    }
    hardenDirectoryPermissionsIfOwned(folder);

    // Create a new database file owner-only from the start, so it is never readable by
    // others between SQLite creating it and the chmod below; SQLite gives the "-wal" and
    // "-shm" files the database file's mode.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);

    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(
        path_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (result != SQLITE_OK || handle == nullptr) {
        const std::string detail =
            handle ? std::string(sqlite3_errmsg(handle)) : "code " + std::to_string(result);
        if (handle)
            sqlite3_close_v2(handle);
        throw WayruneError::storage("Failed to open SQLite database at '" + path_.string() +
                                    "': " + detail);
    }
    handle_ = handle;
    hardenDatabaseFilePermissions(path_);
    try {
        configurePragmas();
    } catch (...) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw;
    }
    hardenDatabaseFilePermissions(path_);
}

SQLiteDatabase::~SQLiteDatabase() {
    if (handle_)
        sqlite3_close_v2(handle_);
}

void SQLiteDatabase::configurePragmas() {
    // First, so that every later statement waits out another connection's lock: the
    // journal-mode and synchronous pragmas read the schema, and a momentary lock would
    // otherwise fail the whole open at once.
    execute("PRAGMA busy_timeout = 5000;");
    std::string mode;
    try {
        const auto rows = query("PRAGMA journal_mode = WAL;");
        if (!rows.empty() && !rows.front().values.empty()) {
            if (const auto* text = std::get_if<SQLiteText>(&rows.front().values.front())) {
                mode = text->value;
            }
        }
    } catch (const WayruneError&) {
        // A refused mode change leaves the connection in its old mode; reported below.
    }
    for (auto& c : mode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (mode != "wal") {
        log("SQLite journal_mode fell back to '" + mode + "' instead of WAL for " +
            path_.filename().string());
    }
    execute("PRAGMA synchronous = NORMAL;");
    execute("PRAGMA foreign_keys = ON;");
}

void SQLiteDatabase::log(std::string_view message) const {
    errorLog_(message);
}

namespace {

Statement prepare(sqlite3* handle, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int result =
        sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (result != SQLITE_OK)
        throw makeError(handle, "SQLite prepare failed", result);
    // Text without a statement (blanks, a comment) compiles to nothing; the result code is
    // then SQLITE_OK, and it is reported as it came.
    if (!statement)
        throw makeError(handle, "SQLite prepare failed", result);
    return statement;
}

void bind(sqlite3* handle, sqlite3_stmt* statement, const std::vector<SQLiteValue>& values) {
    int index = 0;
    for (const auto& value : values) {
        ++index;
        int result = SQLITE_OK;
        if (const auto* integer = std::get_if<SQLiteInteger>(&value)) {
            result = sqlite3_bind_int64(statement, index, integer->value);
        } else if (const auto* real = std::get_if<SQLiteDouble>(&value)) {
            result = sqlite3_bind_double(statement, index, real->value);
        } else if (const auto* text = std::get_if<SQLiteText>(&value)) {
            // With an explicit length the text may hold any bytes; SQLite copies it.
            result = sqlite3_bind_text64(statement, index, text->value.data(), text->value.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_null(statement, index);
        }
        if (result != SQLITE_OK) {
            throw makeError(handle, "SQLite bind failed at parameter " + std::to_string(index),
                            result);
        }
    }
}

}  // namespace

int SQLiteDatabase::execute(std::string_view sql, const std::vector<SQLiteValue>& bindings) {
    if (!handle_)
        throw WayruneError::storage("SQLite database handle is closed");
    const auto statement = prepare(handle_, sql);
    bind(handle_, statement.get(), bindings);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (result != SQLITE_DONE)
        throw makeError(handle_, "SQLite step failed", result);
    return sqlite3_changes(handle_);
}

std::vector<SQLiteRow> SQLiteDatabase::query(std::string_view sql,
                                             const std::vector<SQLiteValue>& bindings) {
    if (!handle_)
        throw WayruneError::storage("SQLite database handle is closed");
    const auto statement = prepare(handle_, sql);
    bind(handle_, statement.get(), bindings);
    sqlite3_stmt* raw = statement.get();
    const int columns = sqlite3_column_count(raw);
    std::vector<SQLiteRow> rows;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        SQLiteRow row;
        row.values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            // The storage class is read before any conversion, which would make it undefined.
            const int type = sqlite3_column_type(raw, column);
            switch (type) {
                case SQLITE_INTEGER:
                    row.values.emplace_back(SQLiteInteger{sqlite3_column_int64(raw, column)});
                    break;
                case SQLITE_FLOAT:
                    row.values.emplace_back(SQLiteDouble{sqlite3_column_double(raw, column)});
                    break;
                case SQLITE_NULL:
                    row.values.emplace_back(SQLiteNull{});
                    break;
                default: {
                    // TEXT, and BLOB read as text.
                    const auto* text = sqlite3_column_text(raw, column);
                    const int length = sqlite3_column_bytes(raw, column);
                    if (text) {
                        row.values.emplace_back(
                            SQLiteText{std::string(reinterpret_cast<const char*>(text),
                                                   static_cast<std::size_t>(length))});
                    } else if (type == SQLITE_TEXT) {
                        row.values.emplace_back(SQLiteText{});
                    } else {
                        row.values.emplace_back(SQLiteNull{});
                    }
                }
            }
        }
        rows.push_back(std::move(row));
    }
    if (result != SQLITE_DONE)
        throw makeError(handle_, "SQLite query failed", result);
    return rows;
}

void SQLiteDatabase::executeIgnoringFailure(std::string_view sql) noexcept {
    try {
        execute(sql);
    } catch (...) {
        // Only used while unwinding from a failure that is the one to report.
    }
}

SQLiteDatabase::TransactionScope::TransactionScope(SQLiteDatabase& db) : db_(db) {
    if (db_.transactionDepth_ == 0) {
        db_.execute("BEGIN IMMEDIATE;");
    } else {
        savepoint_ = "sp_" + std::to_string(db_.transactionDepth_);
        db_.execute("SAVEPOINT " + savepoint_ + ";");
    }
    ++db_.transactionDepth_;
}

void SQLiteDatabase::TransactionScope::commit() {
    // A failing COMMIT or RELEASE leaves the level open; the destructor rolls it back.
    db_.execute(savepoint_.empty() ? std::string("COMMIT;")
                                   : "RELEASE SAVEPOINT " + savepoint_ + ";");
    open_ = false;
    --db_.transactionDepth_;
}

SQLiteDatabase::TransactionScope::~TransactionScope() {
    if (!open_)
        return;
    --db_.transactionDepth_;
    if (savepoint_.empty()) {
        db_.executeIgnoringFailure("ROLLBACK;");
    } else {
        db_.executeIgnoringFailure("ROLLBACK TO SAVEPOINT " + savepoint_ + ";");
        db_.executeIgnoringFailure("RELEASE SAVEPOINT " + savepoint_ + ";");
    }
}

void SQLiteDatabase::hardenDirectoryPermissionsIfOwned(const std::filesystem::path& folder) {
    const auto name = folder.filename().string();
    if (name == WayruneConstants::productionAppSupportFolderName ||
        name == WayruneConstants::sandboxAppSupportFolderName ||
        name.starts_with(degradedFolderPrefix)) {
        (void)::chmod(folder.c_str(), 0700);
    }
}

void SQLiteDatabase::hardenDatabaseFilePermissions(const std::filesystem::path& databasePath) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto file = databasePath.string() + suffix;
        struct stat info {};
        // lstat: never follow a link planted in place of one of our files.
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            (void)::chmod(file.c_str(), 0600);
        }
    }
}

}  // namespace wayrune
