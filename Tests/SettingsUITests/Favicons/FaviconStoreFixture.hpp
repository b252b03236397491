#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Favicons/FaviconDecoder.hpp"
#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"

namespace wayrune::test {

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// One bitmap of an icon: its payload, width, and how fresh the browser thinks it is.
struct FixtureBitmap {
    std::vector<std::uint8_t> data;
    int width = 16;
    std::int64_t freshness = 0;
};

// A browser's favicon database with just the tables and columns the reader relies on,
// in the layout of either family. Icons are mapped to pages; a Chromium icon holds all
// its bitmaps under one icon id, while Firefox keeps each bitmap as an icon of its own
// mapped to the same pages, as the browsers themselves do.
class FaviconStoreFixture {
public:
    FaviconStoreFixture(BrowserFamily family, std::filesystem::path file)
        : family_(family), file_(std::move(file)) {
        std::filesystem::create_directories(file_.parent_path());
        if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot create fixture database");
        }
        // Fixtures need no durability; without syncing they are written at once.
        run("PRAGMA synchronous=OFF");
        run("PRAGMA journal_mode=MEMORY");
        if (family_ == BrowserFamily::chromium) {
            run("CREATE TABLE icon_mapping (id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL,"
                " icon_id INTEGER)");
            run("CREATE INDEX icon_mapping_page_url_idx ON icon_mapping(page_url)");
            run("CREATE TABLE favicon_bitmaps (id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL,"
                " last_updated INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0,"
                " height INTEGER DEFAULT 0, last_requested INTEGER NOT NULL DEFAULT 0)");
        } else {
            run("CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL,"
                " page_url_hash INTEGER NOT NULL DEFAULT 0)");
            run("CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL DEFAULT '',"
                " fixed_icon_url_hash INTEGER NOT NULL DEFAULT 0, width INTEGER NOT NULL DEFAULT 0,"
                " root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL"
                " DEFAULT 0, data BLOB)");
            run("CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT"
                " NULL, expire_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (page_id, icon_id))"
                " WITHOUT ROWID");
        }
    }
    ~FaviconStoreFixture() { sqlite3_close(db_); }
    FaviconStoreFixture(const FaviconStoreFixture&) = delete;
    FaviconStoreFixture& operator=(const FaviconStoreFixture&) = delete;

    FaviconStore store() const { return {family_, file_}; }
    const std::filesystem::path& file() const { return file_; }

    // An icon used by `pages`, with its bitmaps.
    void addIcon(const std::vector<std::string>& pages, const std::vector<FixtureBitmap>& bitmaps) {
        if (family_ == BrowserFamily::chromium) {
            const std::int64_t icon = nextIcon_++;
            for (const std::string& page : pages) {
                insert("INSERT INTO icon_mapping (page_url, icon_id) VALUES (?, ?)", page, icon);
            }
            for (const FixtureBitmap& bitmap : bitmaps) {
                insertBitmap(
                    "INSERT INTO favicon_bitmaps (icon_id, image_data, width,"
                    " last_updated, last_requested) VALUES (?, ?, ?, ?, 0)",
                    icon, bitmap);
            }
            return;
        }
        for (const FixtureBitmap& bitmap : bitmaps) {
            const std::int64_t icon = nextIcon_++;
            insertBitmap("INSERT INTO moz_icons (id, data, width, expire_ms) VALUES (?, ?, ?, ?)",
                         icon, bitmap);
            for (const std::string& page : pages) {
                insert("INSERT INTO moz_icons_to_pages (page_id, icon_id) VALUES (?, ?)",
                       firefoxPage(page), icon);
            }
        }
    }

    // A Firefox root icon (a site's own "/favicon.ico"), linked to no page.
    void addRootIcon(const std::string& iconURL, const FixtureBitmap& bitmap) {
        const std::int64_t icon = nextIcon_++;
        insertBitmap(
            "INSERT INTO moz_icons (id, data, width, expire_ms, root) VALUES (?, ?, ?, ?, 1)", icon,
            bitmap);
        insert("UPDATE moz_icons SET icon_url = ? WHERE id = ?", iconURL, icon);
    }

    void run(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }

private:
    std::int64_t firefoxPage(const std::string& url) {
        if (auto found = pages_.find(url); found != pages_.end()) {
            return found->second;
        }
        const std::int64_t id = static_cast<std::int64_t>(pages_.size()) + 1;
        insert("INSERT INTO moz_pages_w_icons (id, page_url) VALUES (?, ?)", id, url);
        pages_[url] = id;
        return id;
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return statement;
    }
    void finish(sqlite3_stmt* statement) {
        const int status = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (status != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    void bind(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    void bind(sqlite3_stmt* statement, int index, std::int64_t number) {
        sqlite3_bind_int64(statement, index, number);
    }
    template <typename A, typename B>
    void insert(const char* sql, const A& a, const B& b) {
        sqlite3_stmt* statement = prepare(sql);
        bind(statement, 1, a);
        bind(statement, 2, b);
        finish(statement);
    }
    void insertBitmap(const char* sql, std::int64_t icon, const FixtureBitmap& bitmap) {
        sqlite3_stmt* statement = prepare(sql);
        sqlite3_bind_int64(statement, 1, icon);
        sqlite3_bind_blob(statement, 2, bitmap.data.data(), static_cast<int>(bitmap.data.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, bitmap.width);
        sqlite3_bind_int64(statement, 4, bitmap.freshness);
        finish(statement);
    }

    BrowserFamily family_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::int64_t nextIcon_ = 1;
    std::map<std::string, std::int64_t> pages_;
};

// Decodes only payloads of the form "icon:<label>" (to a 1 × 1 opaque white pixel) and
// remembers every payload it was asked about, in order, so a test sees which candidate
// rows were tried. `onDecode` runs first, on the reader's thread.
class FakeFaviconDecoder final : public FaviconDecoder {
public:
    std::optional<FaviconBitmap> thumbnail(std::span<const std::uint8_t> bytes) const override {
        const std::string text(bytes.begin(), bytes.end());
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(text);
            hook = onDecode;
        }
        if (hook) {
            hook();
        }
        if (!text.starts_with("icon:")) {
            return std::nullopt;
        }
        return FaviconBitmap{1, 1, {255, 255, 255, 255}};
    }

    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // The payload of the last successful decode, or "" when none succeeded.
    std::string lastDecoded() const {
        std::lock_guard lock(mutex_);
        for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
            if (it->starts_with("icon:")) {
                return *it;
            }
        }
        return {};
    }
    std::size_t calls() const {
        std::lock_guard lock(mutex_);
        return seen_.size();
    }

    std::function<void()> onDecode;

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::string> seen_;
};

}  // namespace wayrune::test
