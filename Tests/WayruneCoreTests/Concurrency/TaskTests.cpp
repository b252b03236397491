#include "WayruneCore/Concurrency/Task.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WayruneCore/Concurrency/Deferred.hpp"
#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

Task<int> value(int v) {
    co_return v;
}

Task<int> sumAfterSleeps(MainLoop& loop) {
    int total = co_await value(1);
    co_await sleep(loop, 2);
    total += co_await value(2);
    co_return total;
}

TEST(Task, StartsOnlyWhenAwaitedOrSpawned) {
    VirtualLoop loop;
    std::vector<std::string> log;
    auto body = [&]() -> Task<void> {
        log.push_back("ran");
        co_return;
    };
    auto task = body();
    EXPECT_TRUE(log.empty());

    auto handle = spawn(loop, std::move(task));
    EXPECT_TRUE(log.empty()) << "spawn starts from the loop, not inside the caller";
    EXPECT_FALSE(handle.isDone());
    loop.runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"ran"});
    EXPECT_TRUE(handle.isDone());
    EXPECT_FALSE(handle.failed());

    // A task that is never started is freed with its object (the sanitizer checks).
    auto never = body();
}

TEST(Task, ResumesAfterASleepAtTheRightTime) {
    VirtualLoop loop;
    auto handle = spawn(loop, sumAfterSleeps(loop));
    loop.advance(1.9);
    EXPECT_FALSE(handle.isDone());
    loop.advance(0.1);
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), 3);
}

TEST(Task, ExceptionsCrossEveryAwait) {
    VirtualLoop loop;
    auto failing = [&]() -> Task<int> {
        co_await sleep(loop, 1);
        throw WayruneError::notFound("rule");
    };
    auto middle = [&]() -> Task<std::string> {
        int v = co_await failing();
        co_return std::to_string(v);
    };
    auto outer = [&]() -> Task<std::string> {
        try {
            co_return co_await middle();
        } catch (const WayruneError& error) {
            co_return "caught " + error.description();
        }
    };
    EXPECT_EQ(loop.runTask(outer()), "caught not found: rule");

    try {
        loop.runTask(middle());
        FAIL() << "expected the error";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error, WayruneError::notFound("rule"));
    }
    EXPECT_THROW(loop.runTask([]() -> Task<void> {
        throw std::runtime_error("not ours");
        co_return;
    }()),
                 std::runtime_error);
}

TEST(Task, SeveralTasksCanWaitForOneSpawnedTask) {
    VirtualLoop loop;
    auto worker = spawn(loop, sumAfterSleeps(loop));
    std::vector<int> seen;
    auto waiter = [&](TaskHandle<int> handle) -> Task<void> { seen.push_back(co_await handle); };
    auto first = spawn(loop, waiter(worker));
    auto second = spawn(loop, waiter(worker));
    bool observed = false;
    worker.onComplete([&] { observed = worker.isDone(); });

    loop.advance(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 3}));
    EXPECT_TRUE(observed);
    EXPECT_TRUE(first.isDone() && second.isDone());

    // Waiting for a task that has already ended gives its value at once.
    EXPECT_EQ(loop.runTask([](TaskHandle<int> handle) -> Task<int> {
        co_return co_await handle + 1;
    }(worker)),
              4);
    bool lateObserver = false;
    worker.onComplete([&] { lateObserver = true; });
    loop.runUntilIdle();
    EXPECT_TRUE(lateObserver);
}

TEST(Task, HandleKeepsTheErrorOfAFailedTask) {
    VirtualLoop loop;
    auto handle = spawn(loop, []() -> Task<int> {
        throw WayruneError::storage("disk full");
        co_return 0;
    }());
    EXPECT_THROW(handle.result(), std::logic_error);  // not finished yet
    loop.runUntilIdle();
    EXPECT_TRUE(handle.failed());
    EXPECT_THROW(handle.result(), WayruneError);
}

// A detached task whose starter (and every handle) is gone by the time it runs on: its
// frame and what it captured must stay valid until it ends.
TEST(Task, DetachedTaskOutlivesItsStarter) {
    VirtualLoop loop;
    auto log = std::make_shared<std::vector<std::string>>();
    auto child = [](MainLoop& loop, std::shared_ptr<std::vector<std::string>> log,
                    std::string name) -> Task<void> {
        co_await sleep(loop, 1);
        log->push_back(name + " woke");
    };
    {
        auto starter = [&]() -> Task<void> {
            std::string name = "child";
            spawn(loop, child(loop, log, name));  // handle dropped at once
            log->push_back("starter done");
            co_return;
        };
        loop.runTask(starter());
    }
    EXPECT_EQ(*log, std::vector<std::string>{"starter done"});
    loop.advance(1);
    EXPECT_EQ(*log, (std::vector<std::string>{"starter done", "child woke"}));
}

Task<int> depth(int n) {
    if (n == 0) {
        co_return 0;
    }
    co_return 1 + co_await depth(n - 1);
}

TEST(Task, LongChainsOfTasksThatFinishAtOnceDoNotExhaustTheStack) {
    VirtualLoop loop;
    auto loopOfAwaits = []() -> Task<long> {
        long total = 0;
        for (int i = 0; i < 200'000; ++i) {
            total += co_await value(1);
        }
        co_return total;
    };
    EXPECT_EQ(loop.runTask(loopOfAwaits()), 200'000);
    EXPECT_EQ(loop.runTask(depth(20'000)), 20'000);
}

TEST(Task, RunTaskReportsATaskThatCanNeverFinish) {
    VirtualLoop loop;
    Deferred<int> never(loop);
    auto waiting = [](Deferred<int> d) -> Task<int> { co_return co_await d; };
    EXPECT_THROW(loop.runTask(waiting(never)), LoopStalledError);
    // Settling it afterwards lets the parked task end, so nothing leaks.
    never.resolve(1);
    loop.runUntilIdle();
}

TEST(Task, LoopFreesTasksLeftWaitingWhenItGoes) {
    auto alive = std::make_shared<int>(0);
    auto waitsLong = [](MainLoop& loop, std::shared_ptr<int> keep) -> Task<void> {
        co_await sleep(loop, 60);
        ++*keep;
    };
    auto waitsForever = [](Deferred<> never, std::shared_ptr<int> keep) -> Task<void> {
        co_await never;
        ++*keep;
    };
    auto chain = [&](MainLoop& loop) -> Task<void> { co_await waitsLong(loop, alive); };
    {
        VirtualLoop loop;
        spawn(loop, chain(loop));
        spawn(loop, waitsForever(Deferred<>(loop), alive));
        loop.runUntilIdle();
        loop.advance(1);
        spawn(loop, waitsLong(loop, alive));  // never started
        EXPECT_EQ(alive.use_count(), 4);
    }
    EXPECT_EQ(alive.use_count(), 1) << "every suspended frame went with the loop";
    EXPECT_EQ(*alive, 0);
}

TEST(Deferred, WaitersResumeOnTheLoopWithTheValueOrTheError) {
    VirtualLoop loop;
    Deferred<std::string> result(loop);
    auto waiter = [](Deferred<std::string> d) -> Task<std::string> { co_return co_await d; };
    auto a = spawn(loop, waiter(result));
    auto b = spawn(loop, waiter(result));
    loop.runUntilIdle();
    EXPECT_EQ(result.waiterCount(), 2u);

    EXPECT_TRUE(result.resolve("done"));
    EXPECT_FALSE(result.resolve("again"));
    EXPECT_FALSE(a.isDone()) << "resumes from the loop, not inside resolve";
    loop.runUntilIdle();
    EXPECT_EQ(a.result(), "done");
    EXPECT_EQ(b.result(), "done");

    Deferred<> failed(loop);
    failed.fail(WayruneError::timeout("script"));
    EXPECT_THROW(loop.runTask([](Deferred<> d) -> Task<void> { co_await d; }(failed)),
                 WayruneError);
}

}  // namespace
}  // namespace wayrune
