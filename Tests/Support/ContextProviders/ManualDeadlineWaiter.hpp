#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "ContextProviders/Support/WithTimeout.hpp"

namespace wayrune {

// A time-out that expires only when the test says so. `wait` records the requested
// seconds, runs `onWait` (if set) on the waiting thread, then blocks until `fire()` or
// until its token is cancelled. Thread-safe.
class ManualDeadlineWaiter final : public DeadlineWaiter {
public:
    std::function<void()> onWait;

    void wait(double seconds, const CancelToken& token) const override {
        {
            std::lock_guard guard(mutex_);
            requested_.push_back(seconds);
        }
        if (onWait)
            onWait();
        const CancelRegistration registration = token.onCancel([this] {
            {
                std::lock_guard guard(mutex_);
                wokenByToken_ = true;
            }
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return fired_ || wokenByToken_; });
    }

    // Expires the pending and every later wait.
    void fire() {
        {
            std::lock_guard guard(mutex_);
            fired_ = true;
        }
        changed_.notify_all();
    }

    std::vector<double> requested() const {
        std::lock_guard guard(mutex_);
        return requested_;
    }
    bool wokenByToken() const {
        std::lock_guard guard(mutex_);
        return wokenByToken_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<double> requested_;
    mutable bool wokenByToken_ = false;
    bool fired_ = false;
};

}  // namespace wayrune
