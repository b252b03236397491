#include "WayruneCore/Concurrency/Sleep.hpp"

#include <atomic>
#include <coroutine>
#include <memory>

namespace wayrune {

namespace {

class SleepAwaiter {
public:
    SleepAwaiter(MainLoop& loop, double seconds, CancelToken token)
        : loop_(loop), seconds_(seconds), token_(std::move(token)) {}

    bool await_ready() const noexcept { return token_.isCancelled(); }

    void await_suspend(std::coroutine_handle<> sleeper) {
        // Whichever of the timer and the cancel comes first wakes the sleeper; the flag
        // makes sure only one does.
        auto woken = std::make_shared<std::atomic<bool>>(false);
        timer_ = loop_.after(seconds_, [woken, sleeper] {
            if (!woken->exchange(true)) {
                resumeCoroutine(sleeper);
            }
        });
        registration_ = token_.onCancel([this, woken, sleeper] {
            if (!woken->exchange(true)) {
                timer_.cancel();
                loop_.post([sleeper] { resumeCoroutine(sleeper); });
            }
        });
    }

    void await_resume() const { token_.throwIfCancelled(); }

private:
    MainLoop& loop_;
    double seconds_;
    CancelToken token_;
    TimerHandle timer_;
    CancelRegistration registration_;
};

struct YieldAwaiter {
    MainLoop& loop;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        loop.post([waiting] { resumeCoroutine(waiting); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

Task<void> sleep(MainLoop& loop, double seconds, CancelToken token) {
    co_await SleepAwaiter(loop, seconds, std::move(token));
}

Task<void> yieldToLoop(MainLoop& loop) {
    co_await YieldAwaiter{loop};
}

}  // namespace wayrune
