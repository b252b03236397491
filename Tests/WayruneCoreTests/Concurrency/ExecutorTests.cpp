#include "WayruneCore/Concurrency/SerialExecutor.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

struct Threads {
    bool workOnMain = true;
    bool resumedOnMain = false;
};

Task<int> offload(VirtualLoop& loop, WorkerExecutor& worker, Threads& threads) {
    int value = co_await worker.run(loop, [&] {
        threads.workOnMain = loop.isMainThread();
        return 41;
    });
    threads.resumedOnMain = loop.isMainThread();
    co_return value + 1;
}

TEST(WorkerExecutor, RunsOffTheMainThreadAndResumesOnIt) {
    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker(2);
    Threads threads;
    EXPECT_EQ(loop.runTask(offload(loop, worker, threads)), 42);
    EXPECT_FALSE(threads.workOnMain);
    EXPECT_TRUE(threads.resumedOnMain);
}

TEST(WorkerExecutor, InlineVersionRunsAtOnceButStillResumesThroughTheLoop) {
    VirtualLoop loop;
    InlineWorkerExecutor worker;
    Threads threads;
    auto handle = spawn(loop, offload(loop, worker, threads));
    EXPECT_EQ(loop.runUntilIdle(), 2u) << "start, then the posted resume";
    EXPECT_EQ(handle.result(), 42);
    EXPECT_TRUE(threads.workOnMain);
}

TEST(WorkerExecutor, ExceptionsOfTheWorkReachTheAwaiter) {
    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker(1);
    auto task = [&]() -> Task<void> {
        co_await worker.run(loop, [] { throw WayruneError::timeout("osascript"); });
    };
    try {
        loop.runTask(task());
        FAIL() << "expected the error";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error, WayruneError::timeout("osascript"));
    }
}

TEST(WorkerExecutor, RunTaskGivesUpOnWorkThatOverrunsTheRealTimeLimit) {
    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker(1);
    std::promise<void> release;
    auto gate = release.get_future().share();
    auto task = [&]() -> Task<void> {
        auto blocked = [gate] { gate.wait(); };  // named: its capture has a destructor
        co_await worker.run(loop, blocked);
    };
    auto handle = spawn(loop, task());
    EXPECT_THROW(loop.runTask([](TaskHandle<void> h) -> Task<void> { co_await h; }(handle), 0.05),
                 LoopStalledError);
    release.set_value();
    ASSERT_TRUE(loop.waitForPost(10));
    loop.runUntilIdle();
    EXPECT_TRUE(handle.isDone());
}

TEST(WorkerExecutor, DestructionFinishesSubmittedWork) {
    std::atomic<int> ran = 0;
    {
        ThreadPoolWorkerExecutor worker(2);
        for (int i = 0; i < 20; ++i) {
            worker.submit([&] { ++ran; });
        }
    }
    EXPECT_EQ(ran.load(), 20);
}

TEST(SerialExecutor, RunsSubmittedAndAwaitedWorkInOrderOneAtATime) {
    VirtualLoop loop;
    SerialExecutor serial(loop);
    std::mutex mutex;
    std::vector<std::string> log;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    auto record = [&](std::string entry) {
        if (++running > 1) {
            overlapped = true;
        }
        std::this_thread::yield();
        {
            std::lock_guard lock(mutex);
            log.push_back(std::move(entry));
        }
        --running;
    };
    bool onSerialThread = false;
    auto task = [&]() -> Task<std::string> {
        serial.submit([&] { record("learn 1"); });
        serial.submit([&] { record("learn 2"); });
        auto found = co_await serial.run([&] {
            onSerialThread = serial.isExecutorThread();
            record("lookup");
            return std::string("folder");
        });
        serial.submit([&] { record("learn 3"); });
        co_await serial.run([&] { record("lookup 2"); });
        co_return found;
    };
    EXPECT_EQ(loop.runTask(task()), "folder");
    EXPECT_EQ(log,
              (std::vector<std::string>{"learn 1", "learn 2", "lookup", "learn 3", "lookup 2"}));
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(onSerialThread);
    EXPECT_FALSE(serial.isExecutorThread());
}

TEST(SerialExecutor, FailuresDoNotStopTheQueue) {
    VirtualLoop loop;
    SerialExecutor serial(loop);
    std::promise<std::string> reported;
    serial.setErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const WayruneError& e) {
            reported.set_value(e.description());
        }
    });
    serial.submit([] { throw WayruneError::storage("locked"); });
    auto task = [&]() -> Task<int> {
        try {
            co_await serial.run([]() -> int { throw WayruneError::notFound("rule"); });
        } catch (const WayruneError&) {
        }
        co_return co_await serial.run([] { return 7; });
    };
    EXPECT_EQ(loop.runTask(task()), 7);
    EXPECT_EQ(reported.get_future().get(), "storage: locked");
}

}  // namespace
}  // namespace wayrune
