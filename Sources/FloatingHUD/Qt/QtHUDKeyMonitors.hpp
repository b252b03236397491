#pragma once

#include <QKeyEvent>
#include <array>

#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"

namespace wayrune {

// The X11 key codes of the keys in the places of 1, 2 and 3 of the main block, whatever
// the layout prints on them ("&", "é" and '"' on a French one); 0 where there is none.
using X11DigitKeys = std::array<unsigned int, 3>;

// A Qt key press in the terms of the shortcut rules: Alt is Option, Meta (the Super or
// logo key) is Command, and the digits 1 to 3 get the key codes 18 to 20 of the main
// block (83 to 85 on the keypad), so the rules read the same on every platform. On X11
// the digit keys are known by their place (`digitKeys`), so a layout whose digit row
// needs Shift for digits still has the shortcuts.
HUDKeyEvent hudKeyEvent(const QKeyEvent& event, const X11DigitKeys& digitKeys = {});

// An X11 key press to the same terms, from its key code, its key symbol at the first
// level, its state and the places of the digit keys.
HUDKeyEvent hudKeyEventFromX11(unsigned int keycode, unsigned long keysym, unsigned int state,
                               const X11DigitKeys& digitKeys);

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
