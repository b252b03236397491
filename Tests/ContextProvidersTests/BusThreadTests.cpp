#include <gtest/gtest.h>

#include <thread>

#include "ContextProviders/Support/BusThread.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

TEST(BusThreadTest, RunsOtherThreadsWorkOnTheLoopAndItsOwnAtOnce) {
    VirtualLoop loop;
    const auto run = BusThread::onLoop(loop, 10.0);

    bool ranInline = false;
    EXPECT_TRUE(run([&] { ranInline = loop.isMainThread(); }));
    EXPECT_TRUE(ranInline);

    bool ranOnLoop = false;
    bool answered = false;
    std::thread worker([&] { answered = run([&] { ranOnLoop = loop.isMainThread(); }); });
    ASSERT_TRUE(loop.waitForPost(10.0));
    loop.runUntilIdle();
    worker.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ranOnLoop);
}

TEST(BusThreadTest, WorkTheLoopDoesNotStartInTimeIsDroppedAndReportedAsNotRun) {
    VirtualLoop loop;
    const auto run = BusThread::onLoop(loop, 0.05);
    bool answered = true;
    bool ran = false;
    std::thread worker([&] { answered = run([&] { ran = true; }); });
    worker.join();  // the loop never ran: the deadline ends the wait
    EXPECT_FALSE(answered);
    loop.runUntilIdle();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wayrune
