#include "SettingsUI/Favicons/FaviconDatabaseReader.hpp"

#include <sqlite3.h>

#include <memory>
#include <span>
#include <vector>

#include "SettingsUI/Favicons/FaviconQuery.hpp"
#include "WayruneCore/PercentCoding.hpp"

namespace wayrune::FaviconDatabaseReader {

namespace {

// Keeps a browser's lock from ever holding us up for long, and keeps us from writing
// anything, even temporary tables, next to its files.
constexpr const char* connectionPragmas =
    "PRAGMA trusted_schema=OFF; PRAGMA temp_store=MEMORY; PRAGMA query_only=ON; "
    "PRAGMA busy_timeout=50;";
constexpr int progressInterval = 1000;
// SQLite instructions one lookup may take, in progress intervals: far more than an indexed
// lookup in the largest profile needs, and a bound on a database built to run for ever.
constexpr int progressBudget = 100'000;

// What the progress handler watches: the caller's cancellation and the lookup's budget.
struct LookupBound {
    CancelToken cancel;
    int remaining = progressBudget;
};

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Returning non-zero makes SQLite abandon the running statement with SQLITE_INTERRUPT.
int interruptWhenCancelledOrSpent(void* context) {
    auto* bound = static_cast<LookupBound*>(context);
    return bound->cancel.isCancelled() || --bound->remaining <= 0 ? 1 : 0;
}

// The tables a family's lookup reads, which must be tables: a view or a virtual table in
// their place is the database's own code, and may never end.
bool hasRealTables(sqlite3* db, BrowserFamily family) {
    const char* sql = family == BrowserFamily::firefox
                          ? "SELECT count(*) = 3 FROM sqlite_schema WHERE type = 'table' AND sql "
                            "NOT LIKE 'CREATE VIRTUAL%' AND name IN ('moz_pages_w_icons', "
                            "'moz_icons_to_pages', 'moz_icons')"
                          : "SELECT count(*) = 2 FROM sqlite_schema WHERE type = 'table' AND sql "
                            "NOT LIKE 'CREATE VIRTUAL%' AND name IN ('icon_mapping', "
                            "'favicon_bitmaps')";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    Statement statement(raw);
    return sqlite3_step(statement.get()) == SQLITE_ROW &&
           sqlite3_column_int(statement.get(), 0) == 1;
}

Connection openReadOnly(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int status = sqlite3_open_v2(readOnlyURI(file).c_str(), &raw, flags, nullptr);
    Connection connection(raw);
    if (status != SQLITE_OK) {
        return nullptr;
    }
    return connection;
}

Statement prepareLookup(sqlite3* db, const std::string& text,
                        const std::vector<std::string>& origins) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    Statement statement(raw);
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const std::string& origin = origins[i];
        if (sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), origin.data(),
                              static_cast<int>(origin.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
            return nullptr;
        }
    }
    return statement;
}

// The first candidate row whose payload decodes; nothing at the end of the rows, on any
// error or interruption, or once cancelled.
std::optional<FaviconBitmap> firstDecodableRow(sqlite3_stmt* statement,
                                               const FaviconDecoder& decoder,
                                               const CancelToken& cancel) {
    while (!cancel.isCancelled() && sqlite3_step(statement) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(statement, 0);
        const int size = sqlite3_column_bytes(statement, 0);
        // The query already caps the size; a database is outside input, so check again.
        if (blob == nullptr || size < 1 || size > FaviconQuery::maxImageBytes) {
            continue;
        }
        // The blob stays valid until the next step, and decoding ends before that.
        const std::span bytes(static_cast<const std::uint8_t*>(blob),
                              static_cast<std::size_t>(size));
        if (auto image = decoder.thumbnail(bytes)) {
            return image;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string readOnlyURI(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) {
        absolute = file;
    }
    return "file:" + percentEncode(absolute.string(), "/") + "?mode=ro";
}

std::optional<FaviconBitmap> readIcon(const std::string& host, const FaviconStore& store,
                                      const FaviconDecoder& decoder, const CancelToken& cancel) {
    const std::vector<std::string> origins = FaviconQuery::origins(host);
    if (origins.empty() || cancel.isCancelled()) {
        return std::nullopt;
    }
    // Declared before the connection so that it outlives the progress handler using it.
    LookupBound bound{cancel};
    Connection db = openReadOnly(store.file);
    if (!db) {
        return std::nullopt;
    }
    sqlite3_exec(db.get(), connectionPragmas, nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db.get(), progressInterval, interruptWhenCancelledOrSpent, &bound);
    if (!hasRealTables(db.get(), store.family)) {
        return std::nullopt;
    }
    std::vector<std::string> statements{FaviconQuery::statement(store.family, origins.size())};
    if (store.family == BrowserFamily::firefox) {
        statements.push_back(FaviconQuery::firefoxRootStatement(origins.size()));
    }
    for (const std::string& text : statements) {
        Statement statement = prepareLookup(db.get(), text, origins);
        if (!statement) {
            return std::nullopt;
        }
        if (auto image = firstDecodableRow(statement.get(), decoder, bound.cancel)) {
            return image;
        }
    }
    return std::nullopt;
}

}  // namespace wayrune::FaviconDatabaseReader
