#pragma once

#include <coroutine>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace wayrune {

template <typename T = void>
class Task;

namespace detail {

struct Trampoline {
    bool active = false;
    std::deque<std::coroutine_handle<>> queue;
};

inline Trampoline& trampoline() {
    thread_local Trampoline instance;
    return instance;
}

}  // namespace detail

// Resumes `coroutine` on this thread without growing the stack across awaits: inside a
// running coroutine the resume is queued and happens once the current one has
// suspended, so a task that awaits a million tasks that finish at once, or a long chain
// of tasks ending together, runs in constant stack depth whatever the compiler does with
// tail calls. Every awaitable that resumes a task (the loop's posts, executors, timers)
// goes through this; custom awaitables should too. Consequence: a nested event loop spun
// from inside a task (a modal dialog's own loop) would not resume other tasks until it
// returns, so tasks never spin one.
inline void resumeCoroutine(std::coroutine_handle<> coroutine) {
    auto& trampoline = detail::trampoline();
    if (trampoline.active) {
        trampoline.queue.push_back(coroutine);
        return;
    }
    trampoline.active = true;
    struct Reset {
        detail::Trampoline& trampoline;
        ~Reset() { trampoline.active = false; }
    } reset{trampoline};
    coroutine.resume();
    while (!trampoline.queue.empty()) {
        auto next = trampoline.queue.front();
        trampoline.queue.pop_front();
        next.resume();
    }
}

namespace detail {

// Hands control back to whoever awaited the task once it has suspended for good.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> finished) noexcept {
        if (auto next = finished.promise().continuation) {
            resumeCoroutine(next);
        }
    }
    void await_resume() const noexcept {}
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrowIfFailed() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

template <typename T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;
    // By value, so that `co_return {};` and `co_return std::nullopt;` work too.
    void return_value(T result) noexcept(std::is_nothrow_move_constructible_v<T>) {
        value.emplace(std::move(result));
    }
    T take() {
        rethrowIfFailed();
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void take() const { rethrowIfFailed(); }
};

}  // namespace detail

// A lazily started coroutine returning `T`. Nothing runs until the task is awaited (by
// another task) or spawned on the main loop (`spawn`, `VirtualLoop::runTask`). Every
// awaitable of the runtime (sleeps, executors, task handles) resumes its awaiter on the
// main loop, so code in a task runs on the main thread between its suspension points.
// An exception leaving the body, `WayruneError` or any other, is rethrown to the awaiter.
// Awaiting hands control over through `resumeCoroutine`, so deep chains do not overflow.
//
// A task is move-only and awaited at most once; destroying one that never started frees
// it. A task that has started belongs to its awaiter until it ends.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    // False for a default-constructed or moved-from task.
    bool isValid() const noexcept { return static_cast<bool>(handle_); }

    struct Awaiter {
        std::coroutine_handle<promise_type> task;

        bool await_ready() const noexcept { return !task || task.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) {
            task.promise().continuation = awaiting;
            // Starts the task; it hands back when it ends. Nothing here may touch the
            // awaiter afterwards: the awaiting task may already have moved on.
            resumeCoroutine(std::coroutine_handle<>(task));
        }
        T await_resume() {
            if (!task) {
                throw std::logic_error("awaited an empty task");
            }
            return task.promise().take();
        }
    };

    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

private:
    friend promise_type;
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    void destroy() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace wayrune
