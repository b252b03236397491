#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

// Keeps a monitor or an observer installed; destroying it removes it.
class HUDMonitorToken {
public:
    virtual ~HUDMonitorToken() = default;
};

// The attached screens, in the y-up space of dialog frames.
class HUDScreens {
public:
    virtual ~HUDScreens() = default;

    // The screens' visible frames (without panels and docks), the primary screen first.
    // Empty when no screen is known.
    virtual std::vector<PanelRect> visibleFrames() const = 0;

    // Calls `changed` on the main thread after the screen configuration changed, until
    // the token goes. Null when the platform cannot report changes.
    virtual std::unique_ptr<HUDMonitorToken> observeChanges(std::function<void()> changed) = 0;

    // The frame the user sees of the window reported at `window`: with the window
    // manager's title bar and borders when `window` is a client area without them, else
    // `window` itself. The bar docks beside this frame, never over the title bar.
    virtual PanelRect decoratedFrame(const PanelRect& window) const { return window; }
};

}  // namespace wayrune
