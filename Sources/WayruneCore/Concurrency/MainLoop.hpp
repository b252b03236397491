#pragma once

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace wayrune {

// A scheduled piece of work on the main loop. Copies share one timer. Dropping the handle
// does not cancel it (a one-shot `after` is usually fire and forget); use `ScopedTimer`
// where the work must not outlive its owner.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<std::atomic<bool>> cancelled)
        : cancelled_(std::move(cancelled)) {}

    // Stops the timer: work not yet started never runs, and a repeating timer never fires
    // again (also when called from inside its own work). Safe from any thread; calling it
    // again or on an empty handle does nothing.
    void cancel() const {
        if (cancelled_) {
            cancelled_->store(true);
        }
    }
    bool isCancelled() const { return !cancelled_ || cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// Cancels its timer when it goes, so work that captures its owner cannot run after it.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(TimerHandle handle) : handle_(std::move(handle)) {}  // NOLINT: implicit
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ScopedTimer(ScopedTimer&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScopedTimer& operator=(ScopedTimer&& other) noexcept {
        if (this != &other) {
            handle_.cancel();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~ScopedTimer() { handle_.cancel(); }

    void cancel() { handle_.cancel(); }
    const TimerHandle& handle() const { return handle_; }

private:
    TimerHandle handle_;
};

// Held by work that runs on another thread and will post its result back to a loop, for
// as long as that post is still to come. A test loop uses it to tell "a worker is still
// busy, wait for it" from "nothing can happen any more"; a production loop ignores it.
class PendingPost {
public:
    PendingPost() = default;
    explicit PendingPost(std::shared_ptr<void> hold) : hold_(std::move(hold)) {}

private:
    std::shared_ptr<void> hold_;
};

// The one main-thread executor. Everything the user sees, the coordinator, the dialog
// bridge and the settings run on it, and every task resumes on it. The application
// adapts it to its event loop; tests use `VirtualLoop`.
class MainLoop {
public:
    using Work = std::function<void()>;

    virtual ~MainLoop() = default;

    // Runs `work` on the main thread later, never inside the caller even when the caller
    // is on the main thread. Work posted from one thread runs in the order posted. Safe
    // from any thread.
    virtual void post(Work work) = 0;

    // Runs `work` once, `delay` seconds from now (a negative or not-a-number delay counts
    // as 0). Timers due at the same time run in the order they were set. Safe from any
    // thread.
    virtual TimerHandle after(double delay, Work work) = 0;

    // Runs `work` every `interval` seconds, first `interval` seconds from now, until the
    // handle is cancelled. Throws `WayruneError` (invalidInput) when `interval` is not a
    // positive number.
    virtual TimerHandle every(double interval, Work work) = 0;

    // Whether the calling thread is the loop's thread.
    virtual bool isMainThread() const = 0;

    // Whether running the loop also runs GLib's default main context (as Qt's GLib event
    // dispatcher does): what is attached there, such as the accessibility bus's
    // connection, is then served as its messages arrive, with no polling.
    virtual bool runsGlibMainContext() const { return false; }

    // Monotonic seconds of the loop; timers are measured on it.
    virtual double now() const = 0;

    // Called by executors before they hand work to another thread that will post back
    // here; the returned guard is dropped after that post.
    virtual PendingPost expectPost() { return {}; }

    // Told by `spawn` when a detached task starts running and when it ends, on the main
    // thread. A test loop frees the tasks still suspended when it goes, so a test that
    // leaves a task sleeping does not leak it; a production loop ignores this.
    virtual void detachedTaskStarted(std::coroutine_handle<> root) { static_cast<void>(root); }
    virtual void detachedTaskEnded(std::coroutine_handle<> root) { static_cast<void>(root); }
};

}  // namespace wayrune
