#pragma once

#include <functional>
#include <memory>

#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"
#include "FloatingHUD/Qt/QtHUDKeyMonitors.hpp"

namespace wayrune {

// Alt+Super with the keys in the places of 1 to 3 grabbed on the X11 display, on a
// connection of its own kept for the run, while the returned token lives (one token at a
// time). Caps Lock and Num Lock do not matter. The grab takes the key press: the
// application in front does not see it. Another client holding the same keys makes the
// grab fail quietly (no press arrives).
namespace X11ShortcutGrab {

// True when Qt runs on X11 and the display could be opened.
bool isAvailable();

// The keys in the places of 1 to 3 of the main block on the display's keyboard, found at
// the first call; all 0 when Qt does not run on X11 or the display cannot be opened.
X11DigitKeys digitKeys();

// Null when no display can be opened.
std::unique_ptr<HUDMonitorToken> start(std::function<void(const HUDKeyEvent&)> handler);

}  // namespace X11ShortcutGrab
}  // namespace wayrune
