#pragma once

#include <optional>

#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"

namespace wayrune {

// ⌥⌘1 to ⌥⌘3: exactly Option and Command of Shift, Control, Option and Command (Caps
// Lock, Fn and the keypad flag play no part), and the digit key 1, 2 or 3 of the main
// block, or a key whose unmodified character is "1", "2" or "3". Gives 0, 1 or 2.
std::optional<int> shortcutIndex(const HUDKeyEvent& event);

}  // namespace wayrune
