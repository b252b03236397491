#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FloatingHUD/Layout/HUDScreens.hpp"

namespace wayrune {

// The modifier keys of a key press, by their role on the keyboard the rules are written
// for: Option is Alt, Command is Super (the logo key).
struct HUDModifierFlags {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;
    bool capsLock = false;
    bool function = false;
    bool numericPad = false;
    bool operator==(const HUDModifierFlags&) const = default;
};

// A key press with the key codes of the keyboard the rules are written for (18, 19 and
// 20 are the digits 1, 2 and 3 of the main block); each platform adapter maps its own.
struct HUDKeyEvent {
    HUDModifierFlags modifiers;
    int keyCode = -1;
    std::string charactersIgnoringModifiers;
};

class HUDKeyMonitors {
public:
    virtual ~HUDKeyMonitors() = default;

    // Whether key presses meant for other applications can be watched at all (not on
    // Wayland or without a display).
    virtual bool hasGlobalMonitor() const = 0;

    // Watches key presses meant for other applications; the handler runs on the main
    // thread. Null when there is no global monitor.
    virtual std::unique_ptr<HUDMonitorToken> addGlobalKeyDownMonitor(
        std::function<void(const HUDKeyEvent&)> handler) = 0;

    // Watches key presses meant for this application's windows; the handler returns true
    // to consume the press. Null when it cannot be installed.
    virtual std::unique_ptr<HUDMonitorToken> addLocalKeyDownMonitor(
        std::function<bool(const HUDKeyEvent&)> handler) = 0;
};

}  // namespace wayrune
