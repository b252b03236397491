#pragma once

#include <QKeyEvent>

#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"

namespace wayrune {

// A Qt key press in the terms of the shortcut rules: Alt is Option, Meta (the Super or
// logo key) is Command, and the digits 1 to 3 get the key codes 18 to 20 of the main
// block (83 to 85 on the keypad), so the rules read the same on every platform.
HUDKeyEvent hudKeyEvent(const QKeyEvent& event);

// The X11 key code of a key press to the same terms, from its key symbol and state.
HUDKeyEvent hudKeyEventFromX11(unsigned long keysym, unsigned int state);

// The local monitor watches key presses to this application's windows through an
// application event filter. The global one is a passive grab of Alt+Super+1 to 3 on the
// X11 display while it is installed; on Wayland, with no display or the offscreen
// platform there is none, and only the local monitor works.
class QtHUDKeyMonitors final : public HUDKeyMonitors {
public:
    bool hasGlobalMonitor() const override;
    std::unique_ptr<HUDMonitorToken> addGlobalKeyDownMonitor(
        std::function<void(const HUDKeyEvent&)> handler) override;
    std::unique_ptr<HUDMonitorToken> addLocalKeyDownMonitor(
        std::function<bool(const HUDKeyEvent&)> handler) override;
};

}  // namespace wayrune
