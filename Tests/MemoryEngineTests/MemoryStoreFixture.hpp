#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngineTests/ErrorOf.hpp"
#include "Support/Core/TempFolder.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {

// A store on a real database in a temporary folder, with a virtual clock, sequential
// identifiers and a volumes root inside the folder (a missing "Volumes/<name>" is a
// disconnected volume).
class MemoryStoreTest : public ::testing::Test {
protected:
    MemoryStoreTest() : probe((dir / "Volumes").string()) {
        std::filesystem::create_directories(dir / "Volumes");
    }

    MemoryStore& store() {
        if (!store_)
            store_ = openStore();
        return *store_;
    }
    std::unique_ptr<MemoryStore> openStore() {
        return std::make_unique<MemoryStore>(databaseURL(),
                                             MemoryStore::Dependencies{clock, uuids, probe});
    }
    // Closes the store; the next `store()` opens the same file again.
    void reopen() {
        store_.reset();
        store_ = openStore();
    }
    std::string databaseURL() const { return SQLiteDatabase::fileURL(dir / "db/memory.sqlite"); }

    // An existing folder under the temporary folder.
    std::string folder(const std::string& name) const { return dir.makeFolder(name).string(); }

    std::int64_t count(const std::string& table) {
        return store().database().query("SELECT COUNT(*) FROM " + table + ";").front().int64(0);
    }

    static ContextSnapshot browserSnapshot(const std::string& host, const std::string& url = "") {
        ContextSnapshot snapshot;
        snapshot.app = HostAppInfo{"com.google.Chrome", "Chrome", 42};
        snapshot.category = AppCategory::browser;
        snapshot.url = url.empty() ? "https://" + host + "/" : url;
        snapshot.primaryKey = ContextKey{AppCategory::browser, ContextSourceType::domain, "", host};
        snapshot.captureMethod = "test";
        return snapshot;
    }
    static ContextSnapshot appSnapshot(const std::string& bundleID,
                                       AppCategory category = AppCategory::creative) {
        ContextSnapshot snapshot;
        snapshot.app = HostAppInfo{bundleID, bundleID, 7};
        snapshot.category = category;
        snapshot.captureMethod = "test";
        return snapshot;
    }
    static ContextKey domainKey(const std::string& host) {
        return {AppCategory::browser, ContextSourceType::domain, "", host};
    }
    static ContextKey prefixKey(const std::string& prefix) {
        return {AppCategory::browser, ContextSourceType::urlPathPrefix, "", prefix};
    }

    MemoryRule rule(const ContextKey& key, PanelActionType action, const std::string& folderPath) {
        MemoryRule result;
        result.id = uuids.next();
        result.contextKey = key;
        result.action = action;
        result.folderPath = folderPath;
        result.hitCount = 1;
        result.createdAt = clock.now();
        result.lastUsedAt = clock.now();
        return result;
    }

    TempFolder dir;
    VirtualClock clock{1'750'000'000.0};
    SequentialUuidGenerator uuids{1000};
    SystemFileSystemProbe probe;

private:
    std::unique_ptr<MemoryStore> store_;
};

}  // namespace wayrune::test
