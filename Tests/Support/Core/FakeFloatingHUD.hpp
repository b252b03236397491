#pragma once

#include <optional>
#include <vector>

#include "WayruneCore/Protocols/FloatingHUDProtocol.hpp"

namespace wayrune {

// A floating bar that only remembers: it is visible from `show` until `hide`, keeps the
// state it was last given, logs every call, and lets the test play the user with
// `perform`. Main thread only, like the bar.
class FakeFloatingHUD final : public FloatingHUDProtocol {
public:
    struct ShowCall {
        HUDState state;
        PanelRect dockedTo;
        AppSettings::HUDEdge edge = AppSettings::HUDEdge::automatic;
        bool operator==(const ShowCall&) const = default;
    };

    bool isVisible() const override { return visible_; }
    std::optional<HUDState> currentState() const override { return state_; }
    void setActionHandler(ActionHandler handler) override { handler_ = std::move(handler); }
    void show(const HUDState& state, const PanelRect& dockedTo,
              AppSettings::HUDEdge edge) override {
        shows.push_back({state, dockedTo, edge});
        visible_ = true;
        state_ = state;
    }
    void update(const HUDState& state) override {
        updates.push_back(state);
        state_ = state;
    }
    void reposition(const PanelRect& dockedTo) override { repositions.push_back(dockedTo); }
    void hide() override {
        ++hideCalls;
        visible_ = false;
        state_.reset();
    }

    // Hands `action` to the handler as a click on the bar would. False when none is set.
    bool perform(const HUDAction& action) {
        if (!handler_) {
            return false;
        }
        auto handler = handler_;  // the handler may replace itself
        handler(action);
        return true;
    }
    bool hasActionHandler() const { return static_cast<bool>(handler_); }

    std::vector<ShowCall> shows;
    std::vector<HUDState> updates;
    std::vector<PanelRect> repositions;
    int hideCalls = 0;

private:
    bool visible_ = false;
    std::optional<HUDState> state_;
    ActionHandler handler_;
};

}  // namespace wayrune
