#include "WayruneApp/Qt/BootClockTimers.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cmath>
#include <cstdint>
#include <ctime>

namespace wayrune {

namespace {

// A relative expiry; a zero value would disarm the timer, so "now" is one nanosecond.
itimerspec expiry(double seconds) {
    itimerspec timer{};
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        timer.it_value.tv_nsec = 1;
        return timer;
    }
    const double whole = std::floor(seconds);
    timer.it_value.tv_sec = static_cast<time_t>(std::min(whole, 1e12));
    timer.it_value.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_nsec == 0)
        timer.it_value.tv_nsec = 1;
    return timer;
}

}  // namespace

BootClockTimers::BootClockTimers(MainLoop& fallback, QObject* parent)
    : QObject(parent), fallback_(fallback) {}

double BootClockTimers::now() {
    timespec time{};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

TimerHandle BootClockTimers::after(double seconds, MainLoop::Work work) {
    const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return fallback_.after(seconds, std::move(work));
    const itimerspec timer = expiry(seconds);
    if (::timerfd_settime(fd, 0, &timer, nullptr) != 0) {
        ::close(fd);
        return fallback_.after(seconds, std::move(work));
    }
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [notifier, fd, cancelled, work] {
        std::uint64_t expirations = 0;
        static_cast<void>(::read(fd, &expirations, sizeof expirations));
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
        if (!cancelled->load())
            work();
    });
    return TimerHandle(cancelled);
}

}  // namespace wayrune
