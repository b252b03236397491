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
    itimerspec spec{};
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        spec.it_value.tv_nsec = 1;
        return spec;
    }
    const double whole = std::floor(seconds);
    spec.it_value.tv_sec = static_cast<time_t>(std::min(whole, 1e12));
    spec.it_value.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1;
    return spec;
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
    const itimerspec spec = expiry(seconds);
    if (::timerfd_settime(fd, 0, &spec, nullptr) != 0) {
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
