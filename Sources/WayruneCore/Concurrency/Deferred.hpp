#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// A result that arrives later, from anywhere: tasks `co_await` it, and whoever produces it
// calls `resolve` or `fail` once. Waiters resume on the loop. Copies share one result.
// Safe from any thread; the loop must outlive the waiters.
template <typename T = void>
class Deferred {
    struct State;

public:
    explicit Deferred(MainLoop& loop) : state_(std::make_shared<State>(loop)) {}

    // Settles with a value (`resolve()` for `Deferred<void>`). Returns false, changing
    // nothing, when it was already settled.
    template <typename... Value>
    bool resolve(Value&&... value) {
        return settle([&](State& state) {
            if constexpr (std::is_void_v<T>) {
                static_assert(sizeof...(Value) == 0, "Deferred<void> resolves without a value");
                state.value = true;
            } else {
                state.value.emplace(std::forward<Value>(value)...);
            }
        });
    }

    // Settles with an exception, rethrown to every waiter.
    bool fail(std::exception_ptr error) {
        return settle([&](State& state) { state.error = std::move(error); });
    }
    template <typename Error>
    bool fail(Error error) {
        return fail(std::make_exception_ptr(std::move(error)));
    }

    bool isSettled() const {
        std::lock_guard lock(state_->mutex);
        return state_->settled;
    }
    // How many tasks are waiting right now.
    std::size_t waiterCount() const {
        std::lock_guard lock(state_->mutex);
        return state_->waiters.size();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const {
            std::lock_guard lock(state->mutex);
            return state->settled;
        }
        bool await_suspend(std::coroutine_handle<> waiting) {
            std::lock_guard lock(state->mutex);
            if (state->settled) {
                return false;  // settled in between: carry on at once
            }
            state->waiters.push_back(waiting);
            return true;
        }
        // Gives each waiter a copy of the value.
        T await_resume() const {
            std::lock_guard lock(state->mutex);
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            if constexpr (!std::is_void_v<T>) {
                return *state->value;
            }
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    struct State {
        explicit State(MainLoop& mainLoop) : loop(mainLoop) {}
        MainLoop& loop;
        std::mutex mutex;
        bool settled = false;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    template <typename Fill>
    bool settle(Fill&& fill) {
        std::vector<std::coroutine_handle<>> waiters;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->settled) {
                return false;
            }
            fill(*state_);
            state_->settled = true;
            waiters.swap(state_->waiters);
        }
        for (auto waiter : waiters) {
            state_->loop.post([waiter] { resumeCoroutine(waiter); });
        }
        return true;
    }

    std::shared_ptr<State> state_;
};

}  // namespace wayrune
