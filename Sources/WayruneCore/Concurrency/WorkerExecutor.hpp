#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Offload.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// Runs blocking work (context capture, child processes, file probes) away from the main
// thread. `co_await worker.run(loop, fn)` runs `fn` on the executor and resumes the task
// on `loop` with what `fn` returns, or rethrows what it throws. The work starts when the
// task is awaited. Work cannot be interrupted from outside: pass it a `CancelToken` and
// have it check.
class WorkerExecutor {
public:
    using Job = std::function<void()>;

    virtual ~WorkerExecutor() = default;

    // Runs `job` some time later on the executor. Safe from any thread.
    virtual void submit(Job job) = 0;

    // A callable whose captures have destructors must be passed by name (see
    // `detail::rejectTemporaryCallable`).
    template <typename Fn>
    Task<std::invoke_result_t<std::decay_t<Fn>&>> run(MainLoop& loop, Fn&& fn) {
        detail::rejectTemporaryCallable<Fn>();
        return runOwned<std::decay_t<Fn>>(loop, std::forward<Fn>(fn));
    }

private:
    template <typename Fn>
    Task<std::invoke_result_t<Fn&>> runOwned(MainLoop& loop, Fn fn) {
        detail::OffloadAwaiter<Fn> offload(
            loop, [this](Job job) { submit(std::move(job)); }, std::move(fn));
        co_return co_await offload;
    }
};

// The production executor: a small pool of threads. Destruction runs the work already
// submitted, then joins the threads (the loop those jobs post to must still exist).
class ThreadPoolWorkerExecutor final : public WorkerExecutor {
public:
    explicit ThreadPoolWorkerExecutor(std::size_t threads = 4);
    ~ThreadPoolWorkerExecutor() override;

    ThreadPoolWorkerExecutor(const ThreadPoolWorkerExecutor&) = delete;
    ThreadPoolWorkerExecutor& operator=(const ThreadPoolWorkerExecutor&) = delete;

    void submit(Job job) override;

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// For tests: runs each job at once on the submitting thread. The awaiting task still
// resumes through the loop, so a test sees the same order as with threads, just without
// waiting.
class InlineWorkerExecutor final : public WorkerExecutor {
public:
    void submit(Job job) override { job(); }
};

}  // namespace wayrune
