#include "FloatingHUD/Model/HUDViewModel.hpp"

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

HUDViewModel::HUDViewModel(MainLoop& loop) : loop_(loop) {}

void HUDViewModel::setState(std::optional<HUDState> state) {
    state_ = std::move(state);
    if (onStateChanged) {
        onStateChanged();
    }
    notifyPreview();
}

std::optional<HUDHoverPreview> HUDViewModel::effectivePreview() const {
    if (hoveredPreview_) {
        return hoveredPreview_;
    }
    if (!state_ || !state_->statusMessage) {
        return std::nullopt;
    }
    auto message = unicode::trimWhiteSpace(*state_->statusMessage);
    if (message.empty()) {
        return std::nullopt;
    }
    if (state_->statusIsWarning) {
        return HUDHoverPreview{"exclamationmark.triangle.fill", std::move(message), std::nullopt,
                               true};
    }
    return HUDHoverPreview{"checkmark.circle.fill", std::move(message), std::nullopt, false};
}

void HUDViewModel::enterHover(const std::string& id, const HUDHoverPreview& preview) {
    clearHoverTask_.cancel();
    activeHoverID_ = id;
    if (hoveredPreview_ == preview) {
        return;
    }
    hoveredPreview_ = preview;
    notifyPreview();
}

void HUDViewModel::exitHover(const std::string& id) {
    if (activeHoverID_ != id) {
        return;
    }
    // The timer is cancelled with the model, so it never runs on a model that is gone.
    clearHoverTask_ = loop_.after(hoverClearDelay, [this, id] {
        if (activeHoverID_ != id) {
            return;
        }
        activeHoverID_.reset();
        hoveredPreview_.reset();
        notifyPreview();
    });
}

void HUDViewModel::clearHoverImmediately() {
    clearHoverTask_.cancel();
    if (!activeHoverID_ && !hoveredPreview_) {
        return;
    }
    activeHoverID_.reset();
    hoveredPreview_.reset();
    notifyPreview();
}

void HUDViewModel::notifyPreview() {
    if (onPreviewChanged) {
        onPreviewChanged(effectivePreview());
    }
}

}  // namespace wayrune
