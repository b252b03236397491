#include "WayruneCore/Concurrency/Cancellation.hpp"

#include <optional>
#include <utility>

namespace wayrune {

namespace {
using Callback = std::stop_callback<std::function<void()>>;
}

CancelRegistration CancelToken::onCancel(std::function<void()> callback) const {
    if (!token_.stop_possible()) {
        return {};
    }
    return CancelRegistration(std::make_shared<Callback>(token_, std::move(callback)));
}

struct CancelSource::State {
    std::stop_source source;
    // Links a child to its parent; declared after `source` so it goes first.
    std::optional<Callback> parentLink;
};

CancelSource::CancelSource() : state_(std::make_shared<State>()) {}

CancelSource::CancelSource(const CancelToken& parent) : state_(std::make_shared<State>()) {
    if (parent.canBeCancelled()) {
        // The link holds the child's source, not the child's state, so a parent that
        // outlives the child keeps nothing of it alive but the source's shared block.
        state_->parentLink.emplace(parent.stopToken(),
                                   [source = state_->source]() mutable { source.request_stop(); });
    }
}

CancelToken CancelSource::token() const {
    return CancelToken(state_->source.get_token(), state_);
}

bool CancelSource::cancel() const {
    return state_->source.request_stop();
}

bool CancelSource::isCancelled() const noexcept {
    return state_->source.stop_requested();
}

}  // namespace wayrune
