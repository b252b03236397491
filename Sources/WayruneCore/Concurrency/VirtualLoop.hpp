#pragma once

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {

// Thrown by `VirtualLoop::runTask` when a task can never finish or runs past its
// real-time safety limit: a fault in the test or the code under test, never an outcome
// to expect.
class LoopStalledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The main loop for tests, on a `VirtualClock`. Nothing runs until the test says so:
// `runUntilIdle()` runs posted work, `advance()` moves time and runs what falls due. The
// thread that constructs it is its main thread. Exceptions thrown by posted work or timers
// propagate out of the call that runs them. When it goes, it frees the spawned tasks that
// are still suspended (after the executors they wait on have gone), so a test may end
// with tasks left waiting.
class VirtualLoop final : public MainLoop {
public:
    // Uses a clock of its own.
    VirtualLoop();
    // Uses the test's clock, which must outlive the loop.
    explicit VirtualLoop(VirtualClock& clock);
    ~VirtualLoop() override;

    VirtualLoop(const VirtualLoop&) = delete;
    VirtualLoop& operator=(const VirtualLoop&) = delete;

    void post(Work work) override;
    TimerHandle after(double delay, Work work) override;
    TimerHandle every(double interval, Work work) override;
    bool isMainThread() const override;
    double now() const override;
    PendingPost expectPost() override;
    void detachedTaskStarted(std::coroutine_handle<> root) override;
    void detachedTaskEnded(std::coroutine_handle<> root) override;

    VirtualClock& clock() { return *clock_; }

    // Runs posted work and timers due at the current time until there is none left,
    // including work that this work posts. Returns how many pieces ran.
    std::size_t runUntilIdle();

    // Moves time forward by `seconds`, running everything that falls due in time order
    // with the clock set to each due time, and the posted work each piece leaves behind
    // before the next. Ends with the clock at the target and the loop idle.
    void advance(double seconds);

    // Moves time straight to the next timer, runs it and what it posts. Returns false
    // (and changes nothing) when no timer is set.
    bool advanceToNextTimer();

    // Waits up to `realSeconds` of real time for another thread to post work here.
    // Returns true as soon as work is queued (it does not run it), false on time-out.
    bool waitForPost(double realSeconds);

    // Posted work not yet run, timers not yet fired or cancelled, and cross-thread posts
    // still to come.
    std::size_t pendingPosts() const;
    std::size_t pendingTimers() const;
    std::size_t outstandingCrossThreadPosts() const;

    // Runs `task` to its end and returns its value or rethrows its exception. It runs
    // posted work, waits for cross-thread posts that executors announced, and when
    // nothing else can happen moves virtual time to the next timer. Throws
    // `LoopStalledError` when nothing is left that could finish the task, or when
    // `realTimeLimit` seconds of real time pass while waiting for another thread.
    template <typename T>
    T runTask(Task<T> task, double realTimeLimit = 10.0) {
        auto handle = spawn(*this, std::move(task));
        driveUntil([&] { return handle.isDone(); }, realTimeLimit);
        return handle.result();
    }

private:
    struct Timer {
        std::shared_ptr<std::atomic<bool>> cancelled;
        Work work;
        double interval = 0;  // 0 for a one-shot timer
    };
    using TimerKey = std::pair<double, std::uint64_t>;  // due time, order set

    void driveUntil(const std::function<bool()>& done, double realTimeLimit);
    TimerHandle schedule(double due, double interval, Work work);
    // Runs one posted piece or one due timer; false when there was none.
    bool runOne();

    // What other threads touch (posts and the count of posts still to come) lives in a
    // shared block, so a guard that outlives the loop still has something to release.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Work> queue;
        std::map<TimerKey, Timer> timers;
        std::uint64_t nextOrder = 0;
        std::size_t crossThread = 0;
    };

    std::unique_ptr<VirtualClock> ownClock_;
    VirtualClock* clock_;
    std::thread::id mainThread_;
    std::shared_ptr<Shared> shared_;
    // Detached tasks that started and have not ended; freed with the loop.
    std::set<void*> detached_;
};

}  // namespace wayrune
