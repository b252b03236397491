#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

// How a fake answers one blocking operation, which callers run on a worker thread. By
// default every call gives the standing answer at once; one-off answers are used first,
// in order. While held, each call blocks its thread until the test releases it
// (`releaseNext`) or the caller's token is cancelled, when it gives `onCancel` (the
// standing answer unless set). `waitUntilBlocked` lets the test wait for a call to arrive.
// Holding needs a real worker thread: a call made on the test's own thread would block it.
// Safe from any thread.
template <typename R>
class BlockingScript {
public:
    explicit BlockingScript(R initial = R{}) : standing_(std::move(initial)) {}

    void returns(R value) {
        std::lock_guard lock(mutex_);
        standing_ = std::move(value);
    }
    void thenReturns(R value) {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(value));
    }
    void onCancel(R value) {
        std::lock_guard lock(mutex_);
        cancelled_ = std::move(value);
    }

    void hold(bool held = true) {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    // Lets the oldest blocked call (or, when none is blocked, the next held call) return
    // `value`.
    void releaseNext(R value) {
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                early_.push_back(std::move(value));
            } else {
                assigned_.emplace(waiting_.front(), std::move(value));
                waiting_.pop_front();
            }
        }
        changed_.notify_all();
    }
    // Waits up to `realSeconds` until `count` calls are blocked; false on time-out.
    bool waitUntilBlocked(std::size_t count, double realSeconds = 10) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(realSeconds),
                                 [&] { return blocked_ >= count; });
    }
    std::size_t blockedCount() const {
        std::lock_guard lock(mutex_);
        return blocked_;
    }

    R answer(const CancelToken& token) {
        {
            std::lock_guard lock(mutex_);
            if (!held_) {
                if (queued_.empty()) {
                    return standing_;
                }
                R next = std::move(queued_.front());
                queued_.pop_front();
                return next;
            }
        }
        // Registered outside the lock (a cancelled token calls back at once) and dropped
        // after it (dropping waits for a callback that may be waiting for the lock).
        CancelRegistration wake = token.onCancel([this] {
            std::lock_guard inner(mutex_);
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        if (!early_.empty()) {
            R next = std::move(early_.front());
            early_.pop_front();
            return next;
        }
        const auto ticket = nextTicket_++;
        waiting_.push_back(ticket);
        ++blocked_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return assigned_.contains(ticket) || token.isCancelled(); });
        --blocked_;
        if (auto found = assigned_.find(ticket); found != assigned_.end()) {
            R next = std::move(found->second);
            assigned_.erase(found);
            return next;
        }
        std::erase(waiting_, ticket);
        return cancelled_ ? *cancelled_ : standing_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    R standing_;
    std::deque<R> queued_;
    std::optional<R> cancelled_;
    bool held_ = false;
    std::size_t blocked_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::deque<std::uint64_t> waiting_;  // blocked calls, oldest first
    std::map<std::uint64_t, R> assigned_;
    std::deque<R> early_;  // released before any call blocked
};

}  // namespace wayrune
