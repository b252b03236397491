#include "WayruneCore/Concurrency/VirtualLoop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

TEST(VirtualLoop, PostedWorkRunsLaterInOrderAndNeverInsideThePoster) {
    VirtualLoop loop;
    std::vector<std::string> log;
    loop.post([&] {
        log.push_back("a");
        loop.post([&] { log.push_back("c"); });
        log.push_back("a-end");  // the nested post must not have run yet
    });
    loop.post([&] { log.push_back("b"); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loop.runUntilIdle(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a-end", "b", "c"}));
}

TEST(VirtualLoop, TimersRunInDueOrderWithTheClockAtEachDueTime) {
    VirtualLoop loop;
    std::vector<std::pair<std::string, double>> log;
    auto record = [&](std::string name) {
        return [&, name] { log.emplace_back(name, loop.now()); };
    };
    loop.after(3, record("three"));
    loop.after(1, record("one"));
    loop.after(1, record("one-again"));  // same due time: order set
    loop.after(-5, record("now"));       // a negative delay counts as 0
    loop.after(2, [&] {
        log.emplace_back("two", loop.now());
        loop.post(record("posted-by-two"));  // runs before the next timer
        loop.after(0.5, record("two-and-a-half"));
    });

    loop.advance(2.5);
    EXPECT_EQ(log, (std::vector<std::pair<std::string, double>>{{"now", 0},
                                                                {"one", 1},
                                                                {"one-again", 1},
                                                                {"two", 2},
                                                                {"posted-by-two", 2},
                                                                {"two-and-a-half", 2.5}}));
    EXPECT_DOUBLE_EQ(loop.now(), 2.5);
    EXPECT_EQ(loop.pendingTimers(), 1u);
    loop.advance(0.4);
    EXPECT_EQ(log.size(), 6u);
    loop.advance(0.1);
    EXPECT_EQ(log.back(), (std::pair<std::string, double>{"three", 3}));
}

TEST(VirtualLoop, CancelledTimerNeverRuns) {
    VirtualLoop loop;
    bool ran = false;
    auto handle = loop.after(1, [&] { ran = true; });
    handle.cancel();
    handle.cancel();
    loop.advance(5);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(VirtualLoop, ScopedTimerCancelsWhenItGoes) {
    VirtualLoop loop;
    bool ran = false;
    {
        ScopedTimer timer = loop.after(1, [&] { ran = true; });
    }
    loop.advance(2);
    EXPECT_FALSE(ran);
}

TEST(VirtualLoop, RepeatingTimerFiresEachIntervalUntilCancelledFromInside) {
    VirtualLoop loop;
    std::vector<double> fired;
    TimerHandle handle;
    handle = loop.every(0.5, [&] {
        fired.push_back(loop.now());
        if (fired.size() == 3) {
            handle.cancel();
        }
    });
    loop.advance(10);
    EXPECT_EQ(fired, (std::vector<double>{0.5, 1.0, 1.5}));
}

TEST(VirtualLoop, RepeatingTimerCancelledFromOutsideStops) {
    VirtualLoop loop;
    int fired = 0;
    auto handle = loop.every(1, [&] { ++fired; });
    loop.advance(2.5);
    handle.cancel();
    loop.advance(10);
    EXPECT_EQ(fired, 2);
}

TEST(VirtualLoop, RepeatingTimerRejectsIntervalsThatWouldSpin) {
    VirtualLoop loop;
    for (double interval : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(loop.every(interval, [] {}), WayruneError) << interval;
    }
}

TEST(VirtualLoop, AdvanceToNextTimerJumpsStraightThere) {
    VirtualLoop loop;
    EXPECT_FALSE(loop.advanceToNextTimer());
    bool ran = false;
    loop.after(7, [&] { ran = true; });
    EXPECT_TRUE(loop.advanceToNextTimer());
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(loop.now(), 7);
}

TEST(VirtualLoop, WorkPostedFromAnotherThreadArrivesAfterAWait) {
    VirtualLoop loop;
    EXPECT_TRUE(loop.isMainThread());
    bool otherThreadIsMain = true;
    bool ran = false;
    std::thread other([&] {
        otherThreadIsMain = loop.isMainThread();
        loop.post([&] { ran = loop.isMainThread(); });
    });
    ASSERT_TRUE(loop.waitForPost(10));
    other.join();
    loop.runUntilIdle();
    EXPECT_FALSE(otherThreadIsMain);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(loop.waitForPost(0.001));
}

TEST(VirtualClock, WallTimeFollowsTheLoopAndCanJump) {
    VirtualClock clock(1000);
    VirtualLoop loop(clock);
    double wallAtTimer = 0;
    loop.after(5, [&] { wallAtTimer = clock.now(); });
    loop.advance(5);
    EXPECT_DOUBLE_EQ(wallAtTimer, 1005);
    clock.setWallTime(50);
    EXPECT_DOUBLE_EQ(clock.now(), 50);
    EXPECT_DOUBLE_EQ(clock.uptime(), 5);  // the monotonic side does not jump
    clock.advance(-3);
    EXPECT_DOUBLE_EQ(clock.uptime(), 5);
}

}  // namespace
}  // namespace wayrune
