#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

namespace detail {

// What a spawned task leaves behind: its outcome, who waits for it. Shared by the
// running task and every handle, so either may go first. Touched on the main thread only.
template <typename T>
struct SpawnState {
    explicit SpawnState(MainLoop& mainLoop) : loop(mainLoop) {}

    MainLoop& loop;
    std::coroutine_handle<> root;  // the detached coroutine that runs the task
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> awaiters;
    std::vector<std::function<void()>> observers;

    void finish() {
        done = true;
        // Waiters resume from the loop, not from inside the finishing task, so none of
        // them runs on top of another's stack.
        for (auto awaiter : std::exchange(awaiters, {})) {
            loop.post([awaiter] { resumeCoroutine(awaiter); });
        }
        for (auto& observer : std::exchange(observers, {})) {
            loop.post(std::move(observer));
        }
    }
};

// The coroutine that owns a spawned task: it starts when the loop first runs it and frees
// itself when the task ends.
struct DetachedRun {
    struct promise_type {
        DetachedRun get_return_object() noexcept {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }  // body catches all
    };
    std::coroutine_handle<promise_type> handle;
};

template <typename T>
DetachedRun runDetached(std::shared_ptr<SpawnState<T>> state, Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->value = true;
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finish();
    state->loop.detachedTaskEnded(state->root);
}

}  // namespace detail

// The handle of a spawned task. Copies share one task; dropping every handle does not
// stop it. Main thread only.
template <typename T>
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::SpawnState<T>> state) : state_(std::move(state)) {}

    bool isValid() const noexcept { return static_cast<bool>(state_); }
    bool isDone() const noexcept { return state_ && state_->done; }
    // Whether the task ended by throwing.
    bool failed() const noexcept { return isDone() && state_->error; }
    std::exception_ptr error() const noexcept { return state_ ? state_->error : nullptr; }

    // The value of a finished task (a copy), or its exception rethrown. Throws
    // `std::logic_error` when the task has not finished.
    T result() const {
        if (!isDone()) {
            throw std::logic_error("the task has not finished");
        }
        if (state_->error) {
            std::rethrow_exception(state_->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return *state_->value;
        }
    }

    // Runs `observer` on the main loop once the task has ended (posted at once when it
    // already has).
    void onComplete(std::function<void()> observer) const {
        if (!state_) {
            return;
        }
        if (state_->done) {
            state_->loop.post(std::move(observer));
        } else {
            state_->observers.push_back(std::move(observer));
        }
    }

    // Awaiting a handle waits for the task's end and gives its value (a copy) or rethrows
    // its exception; any number of tasks may wait for one.
    struct Awaiter {
        std::shared_ptr<detail::SpawnState<T>> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(std::coroutine_handle<> awaiting) {
            state->awaiters.push_back(awaiting);
        }
        T await_resume() const { return TaskHandle(state).result(); }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{state_}; }

private:
    std::shared_ptr<detail::SpawnState<T>> state_;
};

// Starts `task` on `loop` as a detached ("fire and forget") task: it begins when the loop
// next runs posted work and keeps itself alive until it ends, whether or not anyone holds
// the handle. Its exception, if any, is kept in the handle. Safe from any thread; the loop
// must outlive the task.
template <typename T>
TaskHandle<T> spawn(MainLoop& loop, Task<T> task) {
    auto state = std::make_shared<detail::SpawnState<T>>(loop);
    auto run = detail::runDetached<T>(state, std::move(task));
    // If the loop goes without ever running the start, the frame is freed with it.
    struct Start {
        std::coroutine_handle<> handle;
        ~Start() {
            if (handle) {
                handle.destroy();
            }
        }
    };
    state->root = run.handle;
    auto start = std::make_shared<Start>(run.handle);
    loop.post([start, &loop] {
        auto root = std::exchange(start->handle, {});
        loop.detachedTaskStarted(root);
        resumeCoroutine(root);
    });
    return TaskHandle<T>(std::move(state));
}

}  // namespace wayrune
