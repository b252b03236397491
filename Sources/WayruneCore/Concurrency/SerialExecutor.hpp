#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Offload.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// Runs work one piece at a time, first in first out, on one thread of its own: the actor
// that owns the memory store's database. `co_await serial.run(fn)` resumes the task on the
// loop with `fn`'s value or exception; `submit(fn)` queues work without waiting for it.
// Both keep one order: work is queued when `submit` is called or the `run` task is
// awaited, so a learn submitted before a lookup is awaited lands first.
class SerialExecutor {
public:
    // `loop` is where awaiting tasks resume; it must outlive the executor.
    explicit SerialExecutor(MainLoop& loop);
    // Runs the work already queued, then joins the thread.
    ~SerialExecutor();

    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    // Queues `job` without waiting. An exception it throws goes to the error handler, or
    // is dropped when there is none, so it cannot stop the queue. Safe from any thread.
    void submit(std::function<void()> job);

    // Resumes the awaiting task on the loop with `fn`'s value or exception. A callable
    // whose captures have destructors must be passed by name (see
    // `detail::rejectTemporaryCallable`).
    template <typename Fn>
    Task<std::invoke_result_t<std::decay_t<Fn>&>> run(Fn&& fn) {
        detail::rejectTemporaryCallable<Fn>();
        return runOwned<std::decay_t<Fn>>(std::forward<Fn>(fn));
    }

    // Receives the exceptions of work queued with `submit`, on the executor's thread.
    // Safe from any thread.
    void setErrorHandler(std::function<void(std::exception_ptr)> onError);

    // Whether the calling thread is the executor's own.
    bool isExecutorThread() const noexcept {
        return std::this_thread::get_id() == thread_.get_id();
    }

private:
    template <typename Fn>
    Task<std::invoke_result_t<Fn&>> runOwned(Fn fn) {
        detail::OffloadAwaiter<Fn> offload(
            loop_, [this](std::function<void()> job) { enqueue(std::move(job)); }, std::move(fn));
        co_return co_await offload;
    }

    void enqueue(std::function<void()> job);
    void work();

    MainLoop& loop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::function<void(std::exception_ptr)> onError_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace wayrune
