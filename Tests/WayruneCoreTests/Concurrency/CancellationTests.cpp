#include "WayruneCore/Concurrency/Cancellation.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

TEST(Cancellation, CallbacksRunOnceOnCancelAndAtOnceWhenAlreadyCancelled) {
    CancelSource source;
    auto token = source.token();
    int calls = 0;
    auto registration = token.onCancel([&] { ++calls; });
    EXPECT_FALSE(token.isCancelled());
    EXPECT_TRUE(source.cancel());
    EXPECT_FALSE(source.cancel()) << "only the first cancel counts";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);

    bool late = false;
    auto lateRegistration = token.onCancel([&] { late = true; });
    EXPECT_TRUE(late);
}

TEST(Cancellation, DroppedRegistrationIsNotCalled) {
    CancelSource source;
    bool called = false;
    {
        auto registration = source.token().onCancel([&] { called = true; });
    }
    auto kept = source.token().onCancel([] {});
    kept.reset();
    source.cancel();
    EXPECT_FALSE(called);
}

TEST(Cancellation, ChildFollowsItsParentButNotTheOtherWay) {
    CancelSource parent;
    CancelSource child(parent.token());
    CancelSource grandchild(child.token());
    CancelSource sibling(parent.token());
    sibling.cancel();
    EXPECT_FALSE(parent.isCancelled());
    EXPECT_FALSE(child.isCancelled());

    parent.cancel();
    EXPECT_TRUE(child.isCancelled());
    EXPECT_TRUE(grandchild.token().isCancelled());

    CancelSource lateChild(parent.token());
    EXPECT_TRUE(lateChild.isCancelled()) << "a child of a cancelled parent starts cancelled";
}

TEST(Cancellation, ChildMayOutliveItsParentAndTheOtherWay) {
    auto parent = std::make_unique<CancelSource>();
    auto child = std::make_unique<CancelSource>(parent->token());
    auto token = child->token();
    child.reset();
    parent->cancel();  // the child's link is gone; nothing to reach
    EXPECT_TRUE(token.isCancelled()) << "the token keeps its source's state";

    auto parent2 = std::make_unique<CancelSource>();
    CancelSource child2(parent2->token());
    parent2.reset();
    EXPECT_FALSE(child2.isCancelled());
    child2.cancel();
    EXPECT_TRUE(child2.isCancelled());
}

TEST(Cancellation, DefaultTokenNeverCancels) {
    CancelToken token;
    EXPECT_FALSE(token.canBeCancelled());
    EXPECT_FALSE(token.isCancelled());
    bool called = false;
    auto registration = token.onCancel([&] { called = true; });
    CancelSource child(token);
    EXPECT_FALSE(child.isCancelled());
    EXPECT_FALSE(called);
}

TEST(Cancellation, CancelFromAnotherThreadReachesCallbacks) {
    CancelSource source;
    std::atomic<int> calls = 0;
    std::vector<CancelRegistration> registrations;
    for (int i = 0; i < 8; ++i) {
        registrations.push_back(source.token().onCancel([&] { ++calls; }));
    }
    std::thread a([&] { source.cancel(); });
    std::thread b([&] { source.cancel(); });
    a.join();
    b.join();
    EXPECT_EQ(calls.load(), 8);
}

struct SleepOutcome {
    bool done = false;
    bool cancelled = false;
    double endedAt = -1;
};

Task<void> sleeper(MainLoop& loop, double seconds, CancelToken token, SleepOutcome& outcome) {
    try {
        co_await sleep(loop, seconds, std::move(token));
    } catch (const CancelledError&) {
        outcome.cancelled = true;
    }
    outcome.done = true;
    outcome.endedAt = loop.now();
}

TEST(Sleep, EndsAfterItsTimeWhenNotCancelled) {
    VirtualLoop loop;
    CancelSource source;
    SleepOutcome outcome;
    spawn(loop, sleeper(loop, 0.8, source.token(), outcome));
    loop.advance(0.79);
    EXPECT_FALSE(outcome.done);
    loop.advance(0.01);
    EXPECT_TRUE(outcome.done);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_DOUBLE_EQ(outcome.endedAt, 0.8);
    source.cancel();  // after the end: nothing to wake
    loop.runUntilIdle();
}

TEST(Sleep, CancelWakesItEarlyWithCancelledError) {
    VirtualLoop loop;
    CancelSource source;
    SleepOutcome outcome;
    spawn(loop, sleeper(loop, 60, source.token(), outcome));
    loop.advance(1);
    source.cancel();
    EXPECT_FALSE(outcome.done) << "the wake-up goes through the loop";
    loop.runUntilIdle();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_DOUBLE_EQ(outcome.endedAt, 1);
    EXPECT_EQ(loop.pendingTimers(), 0u) << "the timer went with the cancel";
}

TEST(Sleep, AlreadyCancelledTokenThrowsWithoutWaiting) {
    VirtualLoop loop;
    CancelSource source;
    source.cancel();
    SleepOutcome outcome;
    loop.runTask(sleeper(loop, 60, source.token(), outcome));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_DOUBLE_EQ(outcome.endedAt, 0);
}

TEST(Sleep, CancelFromAnotherThreadWakesItOnTheLoop) {
    VirtualLoop loop;
    CancelSource source;
    SleepOutcome outcome;
    auto handle = spawn(loop, sleeper(loop, 60, source.token(), outcome));
    loop.runUntilIdle();
    std::thread other([&] { source.cancel(); });
    ASSERT_TRUE(loop.waitForPost(10));
    other.join();
    loop.runUntilIdle();
    EXPECT_TRUE(handle.isDone());
    EXPECT_TRUE(outcome.cancelled);
}

TEST(Sleep, YieldLetsQueuedWorkRunFirst) {
    VirtualLoop loop;
    std::vector<int> order;
    auto task = [&]() -> Task<void> {
        order.push_back(1);
        loop.post([&] { order.push_back(2); });
        co_await yieldToLoop(loop);
        order.push_back(3);
    };
    loop.runTask(task());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace wayrune
