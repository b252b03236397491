#pragma once

#include <functional>
#include <optional>

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/HUDAction.hpp"
#include "WayruneCore/HUDState.hpp"
#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

// The floating bar docked to a dialog. Used on the main thread only; every operation is a
// plain synchronous call.
class FloatingHUDProtocol {
public:
    // Called on the main thread with each action the user takes on the bar.
    using ActionHandler = std::function<void(const HUDAction&)>;

    virtual ~FloatingHUDProtocol() = default;

    virtual bool isVisible() const = 0;
    // The state shown now, if any.
    virtual std::optional<HUDState> currentState() const = 0;

    // One handler at a time; an empty one removes it, which stops delivery without hiding
    // the bar.
    virtual void setActionHandler(ActionHandler handler) = 0;

    // Shows `state` docked to the dialog at `dockedTo`, on `edge`.
    virtual void show(const HUDState& state, const PanelRect& dockedTo,
                      AppSettings::HUDEdge edge) = 0;
    // Replaces the state shown.
    virtual void update(const HUDState& state) = 0;
    // Moves the bar along with the dialog.
    virtual void reposition(const PanelRect& dockedTo) = 0;
    virtual void hide() = 0;
};

}  // namespace wayrune
