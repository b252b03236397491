#pragma once

#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// Waits `seconds` of loop time, then resumes on the main loop. Throws `CancelledError`
// when `token` is cancelled before or during the wait; a cancel wakes the sleeper at once
// (on the loop) rather than at the end of the wait. A negative or not-a-number wait counts
// as 0, which still lets the loop run other work before resuming.
Task<void> sleep(MainLoop& loop, double seconds, CancelToken token = {});

// Lets the loop run the work queued before this point, then resumes.
Task<void> yieldToLoop(MainLoop& loop);

}  // namespace wayrune
