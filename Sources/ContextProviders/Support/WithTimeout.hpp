#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

// The time-out side of `withTimeout`: blocks the calling thread until `seconds` have
// passed or `token` is cancelled, whichever comes first. A time-out of 0 or less (or not
// a number) returns at once. Tests pass one they fire themselves.
class DeadlineWaiter {
public:
    virtual ~DeadlineWaiter() = default;
    virtual void wait(double seconds, const CancelToken& token) const = 0;
};

// Waits on the system's steady clock.
class SystemDeadlineWaiter final : public DeadlineWaiter {
public:
    void wait(double seconds, const CancelToken& token) const override;
};

std::shared_ptr<const DeadlineWaiter> systemDeadlineWaiter();

namespace detail {

template <class T>
struct TimeoutState {
    explicit TimeoutState(const CancelToken& caller) : work(caller), finished(caller) {}

    std::mutex lock;
    bool resolved = false;
    std::optional<T> value;
    CancelSource work;      // cancels the operation: caller cancelled or time-out won
    CancelSource finished;  // wakes the waiting caller: operation done or caller cancelled
};

}  // namespace detail

// Runs `operation` on a thread of its own and waits at most `seconds` for its result.
// Returns the operation's result when it arrives in time (which may itself be nothing),
// and nothing when the time-out wins or `caller` is cancelled, at once, without waiting
// for the operation: the operation's token is then cancelled and the operation is left to
// wind down on its own; its late result is dropped. A caller that is already cancelled
// gets nothing and the operation is never started. An operation that throws counts as
// one that returned nothing. Never throws.
template <class T>
std::optional<T> withTimeout(
    double seconds, const CancelToken& caller,
    std::function<std::optional<T>(const CancelToken&)> operation,
    std::shared_ptr<const DeadlineWaiter> waiter = systemDeadlineWaiter()) {
    if (caller.isCancelled())
        return std::nullopt;
    auto state = std::make_shared<detail::TimeoutState<T>>(caller);
    try {
        std::thread([state, operation = std::move(operation)]() mutable {
            std::optional<T> result;
            try {
                result = operation(state->work.token());
            } catch (...) {
                result.reset();
            }
            {
                std::lock_guard guard(state->lock);
                if (!state->resolved) {
                    state->resolved = true;
                    state->value = std::move(result);
                }
            }
            state->finished.cancel();
        }).detach();
    } catch (...) {
        return std::nullopt;  // no thread to run it on
    }

    const double bounded = (std::isnan(seconds) || seconds < 0) ? 0 : seconds;
    waiter->wait(bounded, state->finished.token());

    {
        std::lock_guard guard(state->lock);
        if (state->resolved) {
            if (caller.isCancelled())
                return std::nullopt;
            return std::move(state->value);
        }
        state->resolved = true;  // a late result is dropped
    }
    state->work.cancel();
    return std::nullopt;
}

}  // namespace wayrune
