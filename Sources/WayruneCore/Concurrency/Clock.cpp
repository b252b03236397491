#include "WayruneCore/Concurrency/Clock.hpp"

#include <chrono>

namespace wayrune {

double SystemWallClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

double SystemMonotonicClock::uptime() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

}  // namespace wayrune
