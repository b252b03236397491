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

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Returning non-zero makes SQLite abandon the running statement with SQLITE_INTERRUPT.
int interruptWhenCancelled(void* context) {
    return static_cast<const CancelToken*>(context)->isCancelled() ? 1 : 0;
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

Statement prepareLookup(sqlite3* db, BrowserFamily family,
                        const std::vector<std::string>& origins) {
    const std::string text = FaviconQuery::statement(family, origins.size());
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
    CancelToken token = cancel;
    Connection db = openReadOnly(store.file);
    if (!db) {
        return std::nullopt;
    }
    sqlite3_exec(db.get(), connectionPragmas, nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db.get(), progressInterval, interruptWhenCancelled, &token);
    Statement statement = prepareLookup(db.get(), store.family, origins);
    if (!statement) {
        return std::nullopt;
    }
    return firstDecodableRow(statement.get(), decoder, token);
}

}  // namespace wayrune::FaviconDatabaseReader
