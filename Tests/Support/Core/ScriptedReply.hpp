#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "WayruneCore/Concurrency/Deferred.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// How a fake answers one asynchronous operation. By default every call gives the fake's
// own fallback (or `R{}`) at once. A test can set a standing answer (`returns`, `throws`), queue
// one-off answers used first in order (`thenReturns`, `thenThrows`), or hold calls: from then on
// each call waits until the test settles it (`resolveNext`, `failNext`), which lets a test look at
// the world while a call is in flight. A settled call resumes its caller on the loop.
// Settle every held call before the test ends: a waiting caller is never freed otherwise.
template <typename R>
class ScriptedReply {
public:
    using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    // Without a standing answer a call gives the fake's fallback, else `Value{}`.
    ScriptedReply() = default;
    explicit ScriptedReply(Value initial)
        : standing_(Reply(std::in_place_index<0>, std::move(initial))) {}

    void returns(Value value = {}) { standing_.emplace(std::in_place_index<0>, std::move(value)); }
    void throws(std::exception_ptr error) {
        standing_.emplace(std::in_place_index<1>, std::move(error));
    }
    template <typename Error>
    void throws(Error error) {
        throws(std::make_exception_ptr(std::move(error)));
    }
    void thenReturns(Value value = {}) {
        queued_.emplace_back(std::in_place_index<0>, std::move(value));
    }
    template <typename Error>
    void thenThrows(Error error) {
        queued_.emplace_back(std::in_place_index<1>, std::make_exception_ptr(std::move(error)));
    }

    // While held, calls wait; releasing does not settle the calls already waiting.
    void hold(bool held = true) { held_ = held; }
    // Calls waiting to be settled.
    std::size_t pendingCount() const { return pending_.size(); }

    // Settles the oldest waiting call. Throws `std::logic_error` when none is waiting.
    void resolveNext(Value value = {}) {
        auto next = takePending();
        if constexpr (std::is_void_v<R>) {
            next.resolve();
        } else {
            next.resolve(std::move(value));
        }
    }
    template <typename Error>
    void failNext(Error error) {
        takePending().fail(std::move(error));
    }

    // The answer to one call; `fallback` computes it when nothing is scripted.
    Task<R> answer(MainLoop& loop, std::function<Value()> fallback = {}) {
        if (held_) {
            Deferred<R> waiting(loop);
            pending_.push_back(waiting);
            if constexpr (std::is_void_v<R>) {
                co_await waiting;
                co_return;
            } else {
                co_return co_await waiting;
            }
        }
        auto reply = nextReply(fallback);
        if (auto* error = std::get_if<std::exception_ptr>(&reply)) {
            std::rethrow_exception(*error);
        }
        if constexpr (!std::is_void_v<R>) {
            co_return std::move(std::get<Value>(reply));
        }
    }

private:
    using Reply = std::variant<Value, std::exception_ptr>;

    Reply nextReply(const std::function<Value()>& fallback) {
        if (queued_.empty()) {
            if (standing_) {
                return *standing_;
            }
            if (fallback) {
                return Reply(std::in_place_index<0>, fallback());
            }
            if constexpr (std::is_default_constructible_v<Value>) {
                return Reply(std::in_place_index<0>, Value{});
            } else {
                throw std::logic_error("nothing scripted for this call");
            }
        }
        auto reply = std::move(queued_.front());
        queued_.pop_front();
        return reply;
    }
    Deferred<R> takePending() {
        if (pending_.empty()) {
            throw std::logic_error("no call is waiting to be settled");
        }
        auto next = pending_.front();
        pending_.pop_front();
        return next;
    }

    std::optional<Reply> standing_;
    std::deque<Reply> queued_;
    bool held_ = false;
    std::deque<Deferred<R>> pending_;
};

}  // namespace wayrune
