#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {

// A worker that runs nothing until the test says so, on the test's own thread: what the
// main thread does meanwhile, and in which order finished work arrives, are the test's to
// choose.
class HeldWorkerExecutor final : public WorkerExecutor {
public:
    void submit(Job job) override { jobs_.push_back(std::move(job)); }

    std::size_t pendingCount() const { return jobs_.size(); }
    // Runs the oldest, or the newest, job still held.
    void runOldest() {
        take(jobs_.front(), [this] { jobs_.pop_front(); });
    }
    void runNewest() {
        take(jobs_.back(), [this] { jobs_.pop_back(); });
    }
    void runAll() {
        while (!jobs_.empty()) {
            runOldest();
        }
    }

private:
    template <typename Remove>
    void take(Job& held, Remove remove) {
        Job job = std::move(held);
        remove();
        job();
    }

    std::deque<Job> jobs_;
};

}  // namespace wayrune
