#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune::detail {

// GCC 12 destroys an aggregate or a lambda closure built inside a `co_await` expression
// twice when it has members with destructors (a copied `shared_ptr`, string or token), a
// double free. The executors' `run` therefore refuses such a callable passed as a
// temporary: name it first and pass the name (it is copied).
template <typename Fn>
constexpr void rejectTemporaryCallable() {
#if defined(__GNUC__) && !defined(__clang__)
    static_assert(
        std::is_lvalue_reference_v<Fn> || std::is_trivially_destructible_v<std::decay_t<Fn>>,
        "name a callable with non-trivial captures before passing it to run(): GCC "
        "destroys temporaries built inside co_await expressions twice");
#endif
}

// Hands `fn` to `submit` (which runs it somewhere, usually on another thread) and resumes
// the awaiting task on `loop` with its value or its exception.
template <typename Fn>
class OffloadAwaiter {
public:
    using Result = std::invoke_result_t<Fn&>;

    OffloadAwaiter(MainLoop& loop, std::function<void(std::function<void()>)> submit, Fn fn)
        : loop_(loop), submit_(std::move(submit)), fn_(std::move(fn)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting) {
        auto pending = loop_.expectPost();
        submit_([this, waiting, pending]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    fn_();
                } else {
                    result_.emplace(fn_());
                }
            } catch (...) {
                error_ = std::current_exception();
            }
            loop_.post([waiting] { resumeCoroutine(waiting); });
            pending = {};
        });
    }

    Result await_resume() {
        if (error_) {
            std::rethrow_exception(error_);
        }
        if constexpr (!std::is_void_v<Result>) {
            return std::move(*result_);
        }
    }

private:
    MainLoop& loop_;
    std::function<void(std::function<void()>)> submit_;
    Fn fn_;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result_{};
    std::exception_ptr error_;
};

}  // namespace wayrune::detail
