#include "MemoryEngine/SQLiteMemoryEngine.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using enum PanelActionType;

// A wall clock that notes the threads that read it: the store reads it inside its work.
class ThreadNotingClock final : public WallClock {
public:
    double now() const override {
        std::lock_guard lock(mutex_);
        threads_.insert(std::this_thread::get_id());
        return 1'750'000'000.0;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        threads_.clear();
    }
    std::set<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::set<std::thread::id> threads_;
};

class SQLiteMemoryEngineTest : public ::testing::Test {
protected:
    std::string folder(const std::string& name) const { return dir.makeFolder(name).string(); }
    static ContextSnapshot browserSnapshot(const std::string& host) {
        ContextSnapshot snapshot;
        snapshot.app = HostAppInfo{"com.google.Chrome", "Chrome", 42};
        snapshot.category = AppCategory::browser;
        snapshot.url = "https://" + host + "/";
        snapshot.primaryKey = ContextKey{AppCategory::browser, ContextSourceType::domain, "", host};
        return snapshot;
    }

    test::TempFolder dir;
    VirtualLoop loop;
    ThreadNotingClock clock;
    SequentialUuidGenerator uuids;
    SQLiteMemoryEngine engine{loop, SQLiteDatabase::fileURL(dir / "memory.sqlite"),
                              MemoryStore::Dependencies{clock, uuids}};
};

Task<bool> resumesOnTheMainLoop(SQLiteMemoryEngine& engine, MainLoop& loop) {
    co_await engine.allRules();
    co_return loop.isMainThread();
}

TEST_F(SQLiteMemoryEngineTest, RunsOperationsOffTheMainThreadInTheOrderTheyStart) {
    clock.forget();  // the schema was stamped while opening, on this thread
    auto first = spawn(loop, engine.recordSelection(browserSnapshot("a.com"), save, folder("A")));
    auto second = spawn(loop, engine.recordSelection(browserSnapshot("b.com"), save, folder("B")));
    auto pin = spawn(
        loop, engine.pinFolder(folder("C"), browserSnapshot("a.com").primaryKey.value(), save));
    const auto rules = loop.runTask(engine.allRules());
    ASSERT_TRUE(first.isDone() && second.isDone() && pin.isDone());
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].folderPath, folder("C"));  // pinned after it was learned
    EXPECT_TRUE(rules[0].isPinned);
    EXPECT_EQ(rules[1].folderPath, folder("B"));

    EXPECT_FALSE(clock.threads().empty());
    EXPECT_EQ(clock.threads().count(std::this_thread::get_id()), 0u);
    EXPECT_TRUE(loop.runTask(resumesOnTheMainLoop(engine, loop)));
}

TEST_F(SQLiteMemoryEngineTest, FailuresAndCancellationReachTheCallerApart) {
    MemoryEngineProtocol& memory = engine;
    try {
        loop.runTask(memory.setPinned(uuids.next(), true));
        FAIL() << "expected notFound";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::notFound);
    }
    loop.runTask(memory.recordSelection(browserSnapshot("a.com"), save, folder("A")));
    CancelSource cancel;
    cancel.cancel();
    EXPECT_THROW(loop.runTask(memory.recentFolders(3, cancel.token())), CancelledError);
    EXPECT_EQ(loop.runTask(memory.recentFolders(3)).size(), 1u);
}

}  // namespace
}  // namespace wayrune
