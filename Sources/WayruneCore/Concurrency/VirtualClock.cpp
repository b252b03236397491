#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {

VirtualClock::VirtualClock(double wallStart) : wallOffset_(wallStart) {}

double VirtualClock::now() const {
    std::lock_guard lock(mutex_);
    return uptime_ + wallOffset_;
}

double VirtualClock::uptime() const {
    std::lock_guard lock(mutex_);
    return uptime_;
}

void VirtualClock::advance(double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0) {
        uptime_ += seconds;
    }
}

void VirtualClock::advanceTo(double uptime) {
    std::lock_guard lock(mutex_);
    if (uptime > uptime_) {
        uptime_ = uptime;
    }
}

void VirtualClock::setWallTime(double secondsSince1970) {
    std::lock_guard lock(mutex_);
    wallOffset_ = secondsSince1970 - uptime_;
}

}  // namespace wayrune
