#include "FloatingHUD/Controller/EventMonitorBox.hpp"

namespace wayrune {
namespace {

// The tokens on their way to the main loop.
struct TokenTransferBox {
    std::vector<std::unique_ptr<HUDMonitorToken>> tokens;
};

}  // namespace

EventMonitorBox::~EventMonitorBox() {
    if (tokens_.empty()) {
        return;
    }
    if (loop_.isMainThread()) {
        removeAll();
        return;
    }
    auto transfer = std::make_shared<TokenTransferBox>();
    transfer->tokens = std::move(tokens_);
    loop_.post([transfer] { transfer->tokens.clear(); });
}

void EventMonitorBox::add(std::unique_ptr<HUDMonitorToken> token) {
    if (token) {
        tokens_.push_back(std::move(token));
    }
}

void EventMonitorBox::removeAll() {
    auto tokens = std::move(tokens_);
    tokens_.clear();
    tokens.clear();
}

}  // namespace wayrune
