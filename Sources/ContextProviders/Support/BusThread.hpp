#pragma once

#include <functional>

#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// Runs the requests of other threads on the thread that owns the accessibility bus.
namespace BusThread {

// Runs work on `loop`'s thread and waits for it: at once when called there, else posted.
// Work that has not started within `deadlineSeconds` (the loop is busy or gone) is
// dropped and the call gives false; work that has started is waited for, since it reads
// the caller's variables. The loop must outlive the callers.
std::function<bool(const std::function<void()>&)> onLoop(MainLoop& loop,
                                                         double deadlineSeconds = 1.0);

}  // namespace BusThread

}  // namespace wayrune
