#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace wayrune {

// The runtime's cancellation error: the caller cancelled the operation. Distinct from
// `WayruneError` on purpose, so error handling that reports failures to the user does not
// mistake a cancelled lookup for one.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// A callback registered with a token. Dropping it unregisters the callback; if the
// callback is running on another thread at that moment, the destructor waits for it to
// return (so what it captures may be freed right after).
class CancelRegistration {
public:
    CancelRegistration() = default;
    explicit CancelRegistration(std::shared_ptr<void> callback) : callback_(std::move(callback)) {}

    void reset() { callback_.reset(); }

private:
    std::shared_ptr<void> callback_;
};

// The reading side of a cancellation. A default-constructed token never cancels. Copies
// share their source. Safe from any thread.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(std::stop_token token, std::shared_ptr<const void> owner = {})
        : token_(std::move(token)), owner_(std::move(owner)) {}

    bool isCancelled() const noexcept { return token_.stop_requested(); }
    // False for a token that can never cancel.
    bool canBeCancelled() const noexcept { return token_.stop_possible(); }
    // Throws `CancelledError` when cancelled.
    void throwIfCancelled() const {
        if (isCancelled()) {
            throw CancelledError();
        }
    }

    // Runs `callback` once when the token is cancelled, on the thread that cancels, or at
    // once on this thread if it already is. Keep the registration for as long as the
    // callback may run. The callback must not throw.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const;

    const std::stop_token& stopToken() const noexcept { return token_; }

private:
    std::stop_token token_;
    // Keeps a child source's link to its parent alive for as long as a token is around,
    // so a task holding only the token still hears the parent's cancel.
    std::shared_ptr<const void> owner_;
};

// The cancelling side. Cancelling is idempotent and safe from any thread.
class CancelSource {
public:
    CancelSource();
    // A child: cancelled with `parent` (also when the parent already is), and cancellable
    // on its own without touching the parent.
    explicit CancelSource(const CancelToken& parent);

    CancelToken token() const;
    // Returns true for the call that actually cancelled.
    bool cancel() const;
    bool isCancelled() const noexcept;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace wayrune
