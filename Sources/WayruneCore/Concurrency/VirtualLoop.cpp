#include "WayruneCore/Concurrency/VirtualLoop.hpp"

#include <chrono>
#include <cmath>

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

VirtualLoop::VirtualLoop() : VirtualLoop(*new VirtualClock()) {
    ownClock_.reset(clock_);
}

VirtualLoop::VirtualLoop(VirtualClock& clock)
    : clock_(&clock),
      mainThread_(std::this_thread::get_id()),
      shared_(std::make_shared<Shared>()) {}

VirtualLoop::~VirtualLoop() {
    // Work still queued goes with the loop; move it out first so that destructors that
    // post (or cancel timers) do not find the lock held.
    std::deque<Work> queue;
    std::map<TimerKey, Timer> timers;
    {
        std::lock_guard lock(shared_->mutex);
        queue.swap(shared_->queue);
        timers.swap(shared_->timers);
    }
    queue.clear();
    timers.clear();
    // Freeing a detached task frees the tasks it awaits, down the chain.
    for (void* root : std::exchange(detached_, {})) {
        std::coroutine_handle<>::from_address(root).destroy();
    }
}

void VirtualLoop::detachedTaskStarted(std::coroutine_handle<> root) {
    detached_.insert(root.address());
}

void VirtualLoop::detachedTaskEnded(std::coroutine_handle<> root) {
    detached_.erase(root.address());
}

void VirtualLoop::post(Work work) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(std::move(work));
    }
    shared_->changed.notify_all();
}

TimerHandle VirtualLoop::after(double delay, Work work) {
    if (!(delay > 0)) {
        delay = 0;
    }
    return schedule(now() + delay, 0, std::move(work));
}

TimerHandle VirtualLoop::every(double interval, Work work) {
    if (!(interval > 0) || !std::isfinite(interval)) {
        throw WayruneError::invalidInput("a repeating timer needs a positive interval");
    }
    return schedule(now() + interval, interval, std::move(work));
}

TimerHandle VirtualLoop::schedule(double due, double interval, Work work) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->timers.emplace(TimerKey{due, shared_->nextOrder++},
                                Timer{cancelled, std::move(work), interval});
    }
    return TimerHandle(cancelled);
}

bool VirtualLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

double VirtualLoop::now() const {
    return clock_->uptime();
}

PendingPost VirtualLoop::expectPost() {
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->crossThread;
    }
    return PendingPost(std::shared_ptr<void>(nullptr, [shared = shared_](void*) {
        {
            std::lock_guard lock(shared->mutex);
            --shared->crossThread;
        }
        shared->changed.notify_all();
    }));
}

bool VirtualLoop::runOne() {
    Work work;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->queue.empty()) {
            work = std::move(shared_->queue.front());
            shared_->queue.pop_front();
        } else {
            // Cancelled timers are dropped as they come up.
            const double current = now();
            auto& timers = shared_->timers;
            while (!timers.empty()) {
                auto first = timers.begin();
                if (first->second.cancelled->load()) {
                    timers.erase(first);
                    continue;
                }
                if (first->first.first > current) {
                    return false;
                }
                auto timer = std::move(first->second);
                timers.erase(first);
                if (timer.interval > 0) {
                    // The next round is set before this one runs, so that a cancel from
                    // inside the work reaches it.
                    auto next = timer;
                    timers.emplace(TimerKey{current + timer.interval, shared_->nextOrder++},
                                   std::move(next));
                }
                work = [cancelled = timer.cancelled, fn = std::move(timer.work)] {
                    if (!cancelled->load()) {
                        fn();
                    }
                };
                break;
            }
            if (!work) {
                return false;
            }
        }
    }
    work();
    return true;
}

std::size_t VirtualLoop::runUntilIdle() {
    std::size_t ran = 0;
    while (runOne()) {
        ++ran;
    }
    return ran;
}

bool VirtualLoop::advanceToNextTimer() {
    runUntilIdle();
    double due = 0;
    {
        std::lock_guard lock(shared_->mutex);
        auto& timers = shared_->timers;
        while (!timers.empty() && timers.begin()->second.cancelled->load()) {
            timers.erase(timers.begin());
        }
        if (timers.empty()) {
            return false;
        }
        due = timers.begin()->first.first;
    }
    clock_->advanceTo(due);
    runUntilIdle();
    return true;
}

void VirtualLoop::advance(double seconds) {
    const double target = now() + (seconds > 0 ? seconds : 0);
    runUntilIdle();
    for (;;) {
        double due = 0;
        {
            std::lock_guard lock(shared_->mutex);
            auto& timers = shared_->timers;
            while (!timers.empty() && timers.begin()->second.cancelled->load()) {
                timers.erase(timers.begin());
            }
            if (timers.empty() || timers.begin()->first.first > target) {
                break;
            }
            due = timers.begin()->first.first;
        }
        clock_->advanceTo(due);
        runUntilIdle();
    }
    clock_->advanceTo(target);
    runUntilIdle();
}

bool VirtualLoop::waitForPost(double realSeconds) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, std::chrono::duration<double>(realSeconds),
                                     [this] { return !shared_->queue.empty(); });
}

std::size_t VirtualLoop::pendingPosts() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size();
}

std::size_t VirtualLoop::pendingTimers() const {
    std::lock_guard lock(shared_->mutex);
    std::size_t count = 0;
    for (const auto& [key, timer] : shared_->timers) {
        count += timer.cancelled->load() ? 0 : 1;
    }
    return count;
}

std::size_t VirtualLoop::outstandingCrossThreadPosts() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->crossThread;
}

void VirtualLoop::driveUntil(const std::function<bool()>& done, double realTimeLimit) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeLimit);
    for (;;) {
        runUntilIdle();
        if (done()) {
            return;
        }
        std::unique_lock lock(shared_->mutex);
        if (!shared_->queue.empty()) {
            continue;
        }
        if (shared_->crossThread > 0) {
            // Another thread owes us a post: wait for it (or for it to give up).
            const auto before = shared_->crossThread;
            const bool moved = shared_->changed.wait_until(lock, deadline, [&] {
                return !shared_->queue.empty() || shared_->crossThread < before;
            });
            if (!moved) {
                throw LoopStalledError("the task did not finish within the real-time limit");
            }
            continue;
        }
        lock.unlock();
        if (!advanceToNextTimer()) {
            throw LoopStalledError("the task can never finish: no work, timer or worker is left");
        }
    }
}

}  // namespace wayrune
