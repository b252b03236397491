#pragma once

#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// One-shot timers on the continuous clock: the time the computer spends asleep counts,
// so a day-long wait ends a day of calendar time later however often the lid was closed.
// The loop's own timers stop while the computer sleeps.
class ContinuousTimers {
public:
    virtual ~ContinuousTimers() = default;
    // Runs `work` on the main loop `seconds` from now (a negative or not-a-number wait
    // counts as 0). Main thread only; the handle's cancel is safe from any thread.
    virtual TimerHandle after(double seconds, MainLoop::Work work) = 0;
};

// Timers on the loop's own clock, for tests on virtual time and for a system without a
// continuous clock.
class LoopContinuousTimers final : public ContinuousTimers {
public:
    explicit LoopContinuousTimers(MainLoop& loop) : loop_(loop) {}
    TimerHandle after(double seconds, MainLoop::Work work) override {
        return loop_.after(seconds, std::move(work));
    }

private:
    MainLoop& loop_;
};

// Waits `seconds` on the continuous clock, then resumes on `loop`. Throws `CancelledError`
// when `token` is cancelled before or during the wait, waking at once.
Task<void> continuousSleep(MainLoop& loop, ContinuousTimers& timers, double seconds,
                           CancelToken token = {});

}  // namespace wayrune
