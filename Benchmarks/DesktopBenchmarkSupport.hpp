// What the benchmarks that drive real applications in a desktop session share: the wall
// clock a virtual loop is stepped by, stepping it in real time, and ending a started
// application.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "WayruneCore/Concurrency/VirtualClock.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::benchmarks {

// Seconds since the epoch, as the applications' own clocks count.
inline double wallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Steps a virtual loop in real time until `done` or the deadline (in real seconds); false
// when the deadline passed first.
template <class Done>
bool runUntil(VirtualLoop& loop, VirtualClock& clock, double seconds, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.advance(std::max(0.0, wallNow() - clock.now()));
    }
    return true;
}

// Ends an application the benchmark started and waits for it; nothing for no process.
inline void stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace wayrune::benchmarks
