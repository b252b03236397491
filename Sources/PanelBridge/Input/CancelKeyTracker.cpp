#include "PanelBridge/Input/CancelKeyTracker.hpp"

#include <cmath>
#include <utility>

#include "PanelBridge/Input/KeyCodes.hpp"

namespace wayrune {

CancelKeyTracker::CancelKeyTracker(std::shared_ptr<KeyDownMonitoring> monitoring)
    : monitoring_(std::move(monitoring)) {}

CancelKeyTracker::~CancelKeyTracker() {
    std::vector<KeyDownMonitoring::Token> tokens;
    {
        std::lock_guard guard(lock_);
        tokens.swap(tokens_);
    }
    if (!tokens.empty() && monitoring_)
        monitoring_->removeMonitors(std::move(tokens));
}

void CancelKeyTracker::installIfNeeded() {
    if (!monitoring_)
        return;
    {
        std::lock_guard guard(lock_);
        if (!tokens_.empty())
            return;
    }
    if (!monitoring_->canInstallHere())
        return;
    std::weak_ptr<CancelKeyTracker> weak = weak_from_this();
    auto created = monitoring_->addKeyDownMonitors(
        [weak](std::uint16_t keyCode, std::uint64_t flags, double at) {
            if (auto tracker = weak.lock())
                tracker->noteUserKeyDown(keyCode, flags, at);
        });
    if (created.empty())
        return;
    {
        std::lock_guard guard(lock_);
        if (tokens_.empty()) {
            tokens_ = std::move(created);
            return;
        }
    }
    // Another installation won meanwhile: ours are surplus.
    monitoring_->removeMonitors(std::move(created));
}

void CancelKeyTracker::removeAll() {
    std::vector<KeyDownMonitoring::Token> tokens;
    {
        std::lock_guard guard(lock_);
        tokens.swap(tokens_);
        lastCancelAt_.reset();
        lastConfirmAt_.reset();
        lastSyntheticCancelAt_.reset();
    }
    if (!tokens.empty() && monitoring_)
        monitoring_->removeMonitors(std::move(tokens));
}

bool CancelKeyTracker::hasMonitors() const {
    std::lock_guard guard(lock_);
    return !tokens_.empty();
}

void CancelKeyTracker::noteUserKeyDown(std::uint16_t keyCode, std::uint64_t flags, double at) {
    const auto held = flags & KeyFlag::modifiers;
    const bool cancel = (keyCode == KeyCode::escape && held == 0) ||
                        (keyCode == KeyCode::period && held == KeyFlag::command);
    const bool confirm = keyCode == KeyCode::returnKey || keyCode == KeyCode::keypadEnter;
    if (!cancel && !confirm)
        return;
    std::lock_guard guard(lock_);
    if (cancel) {
        lastCancelAt_ = at;
    } else {
        lastConfirmAt_ = at;
    }
}

void CancelKeyTracker::noteSyntheticCancel(double at) {
    std::lock_guard guard(lock_);
    lastSyntheticCancelAt_ = at;
}

bool CancelKeyTracker::wasCancelled(double since, double now) const {
    std::lock_guard guard(lock_);
    if (!lastCancelAt_)
        return false;
    const double cancelAt = *lastCancelAt_;
    if (cancelAt < since || !(now - cancelAt <= cancelWindow))
        return false;
    if (lastSyntheticCancelAt_ &&
        std::fabs(*lastSyntheticCancelAt_ - cancelAt) <= syntheticTolerance) {
        return false;
    }
    if (!lastConfirmAt_)
        return true;
    return !(*lastConfirmAt_ > cancelAt);
}

std::optional<double> CancelKeyTracker::confirmedAt(double since, double now, double window) const {
    std::lock_guard guard(lock_);
    if (!lastConfirmAt_)
        return std::nullopt;
    const double confirmAt = *lastConfirmAt_;
    if (confirmAt < since || !(now - confirmAt <= window))
        return std::nullopt;
    if (lastCancelAt_ && *lastCancelAt_ > confirmAt)
        return std::nullopt;
    return confirmAt;
}

}  // namespace wayrune
