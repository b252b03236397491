#include <atomic>
#include <coroutine>
#include <memory>

#include "WayruneApp/Runtime/ContinuousTimers.hpp"

namespace wayrune {

namespace {

class ContinuousSleepAwaiter {
public:
    ContinuousSleepAwaiter(MainLoop& loop, ContinuousTimers& timers, double seconds,
                           CancelToken token)
        : loop_(loop), timers_(timers), seconds_(seconds), token_(std::move(token)) {}

    bool await_ready() const noexcept { return token_.isCancelled(); }

    void await_suspend(std::coroutine_handle<> sleeper) {
        // Whichever of the timer and the cancel comes first wakes the sleeper.
        auto woken = std::make_shared<std::atomic<bool>>(false);
        timer_ = timers_.after(seconds_, [woken, sleeper] {
            if (!woken->exchange(true))
                resumeCoroutine(sleeper);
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
    ContinuousTimers& timers_;
    double seconds_;
    CancelToken token_;
    TimerHandle timer_;
    CancelRegistration registration_;
};

}  // namespace

Task<void> continuousSleep(MainLoop& loop, ContinuousTimers& timers, double seconds,
                           CancelToken token) {
    co_await ContinuousSleepAwaiter(loop, timers, seconds, std::move(token));
}

}  // namespace wayrune
