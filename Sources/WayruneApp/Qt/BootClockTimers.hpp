#pragma once

#include <QObject>

#include "WayruneApp/Runtime/ContinuousTimers.hpp"

namespace wayrune {

// Continuous timers on the boot clock (CLOCK_BOOTTIME counts time suspended): each timer
// is a timerfd watched by a socket notifier on the Qt main thread. Where the system
// refuses a timerfd the timer falls back to the loop's clock.
class BootClockTimers final : public QObject, public ContinuousTimers {
    Q_OBJECT

public:
    explicit BootClockTimers(MainLoop& fallback, QObject* parent = nullptr);

    TimerHandle after(double seconds, MainLoop::Work work) override;

    // Seconds of the boot clock, for measuring what the timers wait.
    static double now();

private:
    MainLoop& fallback_;
};

}  // namespace wayrune
