#include "WayruneApp/Qt/QtMainLoop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "QtTestApplication.hpp"
#include "WayruneApp/Qt/BootClockTimers.hpp"
#include "WayruneApp/Runtime/ContinuousTimers.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

class QtMainLoopTest : public ::testing::Test {
protected:
    QtMainLoopTest() { qtApplication(); }
    QtMainLoop loop;
};

TEST_F(QtMainLoopTest, PostedWorkRunsLaterInOrder) {
    std::vector<int> ran;
    loop.post([&] { ran.push_back(1); });
    loop.post([&] {
        ran.push_back(2);
        loop.post([&] { ran.push_back(4); });  // never inside the caller
        ran.push_back(3);
    });
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 4; }));
    EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
}

TEST_F(QtMainLoopTest, PostsFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::mutex lock;
    std::vector<std::vector<int>> seen(threads);
    std::atomic<int> offMain = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            EXPECT_FALSE(loop.isMainThread());
            for (int i = 0; i < perThread; ++i) {
                loop.post([&, t, i] {
                    if (!loop.isMainThread())
                        ++offMain;
                    const std::scoped_lock guard(lock);
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    ASSERT_TRUE(processEventsUntil([&] {
        const std::scoped_lock guard(lock);
        for (const auto& list : seen)
            if (list.size() != perThread)
                return false;
        return true;
    }));
    EXPECT_EQ(offMain.load(), 0);
    for (const auto& list : seen)
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

TEST_F(QtMainLoopTest, TimersRunByDueTimeAndACancelledOneNever) {
    std::vector<std::string> ran;
    // Read before the timers start: read after, the setting up (slow on a loaded machine)
    // would count against the 0.05 s the late timer waits.
    const double start = loop.now();
    loop.after(0.05, [&] { ran.push_back("late"); });
    loop.after(0.01, [&] { ran.push_back("early"); });
    const auto cancelled = loop.after(0.02, [&] { ran.push_back("cancelled"); });
    loop.after(-1, [&] { ran.push_back("now"); });
    cancelled.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_THAT(ran, ElementsAre("now", "early", "late"));
    EXPECT_GE(loop.now() - start, 0.05);
}

TEST_F(QtMainLoopTest, TimerSetFromAnotherThreadRunsOnTheMainThread) {
    std::atomic<bool> onMain = false;
    std::atomic<bool> ran = false;
    std::thread([&] {
        loop.after(0.01, [&] {
            onMain = loop.isMainThread();
            ran = true;
        });
    }).join();
    ASSERT_TRUE(processEventsUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMain.load());
}

TEST_F(QtMainLoopTest, RepeatingTimerStopsWhenCancelledFromItsOwnWork) {
    int ticks = 0;
    TimerHandle handle;
    handle = loop.every(0.005, [&] {
        if (++ticks == 3)
            handle.cancel();
    });
    ASSERT_TRUE(processEventsUntil([&] { return ticks == 3; }));
    bool later = false;
    loop.after(0.05, [&] { later = true; });
    ASSERT_TRUE(processEventsUntil([&] { return later; }));
    EXPECT_EQ(ticks, 3);
    EXPECT_THROW(loop.every(0, [] {}), WayruneError);
}

TEST_F(QtMainLoopTest, BootClockTimerWakesASleeperAndACancelWakesAtOnce) {
    BootClockTimers timers(loop);
    const double start = BootClockTimers::now();
    auto done = spawn(loop, continuousSleep(loop, timers, 0.03));
    ASSERT_TRUE(processEventsUntil([&] { return done.isDone(); }));
    EXPECT_FALSE(done.failed());
    EXPECT_GE(BootClockTimers::now() - start, 0.03);

    CancelSource cancel;
    auto woken = spawn(loop, continuousSleep(loop, timers, 3600, cancel.token()));
    loop.after(0.01, [&] { cancel.cancel(); });
    ASSERT_TRUE(processEventsUntil([&] { return woken.isDone(); }));
    EXPECT_TRUE(woken.failed());

    bool ran = false;
    timers.after(0.01, [&] { ran = true; }).cancel();
    bool later = false;
    loop.after(0.05, [&] { later = true; });
    ASSERT_TRUE(processEventsUntil([&] { return later; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wayrune::test
