#pragma once

#include <mutex>

#include "WayruneCore/Concurrency/Clock.hpp"

namespace wayrune {

// Both clocks under a test's control. The monotonic reading starts at 0 and moves only
// through `advance`/`advanceTo`; the wall reading moves with it and can also be set
// outright, the way a user changing the system time would. Safe from any thread, since
// work on executors may read it.
class VirtualClock final : public WallClock, public MonotonicClock {
public:
    // Wall time 1 700 000 000 (November 2023) unless the test says otherwise.
    explicit VirtualClock(double wallStart = 1'700'000'000.0);

    double now() const override;
    double uptime() const override;

    // Moves both readings forward; a negative or not-a-number step is ignored.
    void advance(double seconds);
    // Moves the monotonic reading to `uptime` if that is later; the wall reading follows.
    void advanceTo(double uptime);
    // Sets the wall reading only; the monotonic reading is untouched.
    void setWallTime(double secondsSince1970);

private:
    mutable std::mutex mutex_;
    double uptime_ = 0;
    double wallOffset_;
};

}  // namespace wayrune
