#pragma once

#include <string>
#include <vector>

namespace wayrune::desktoptest {

// Moves the pointer to a point of the screen and clicks the left button there (XTest);
// false without a display. Kept apart from the tests: Xlib's macros clash with GoogleTest.
bool clickAt(int x, int y);
// Two clicks there at once, as a double-click.
bool doubleClickAt(int x, int y);

// Presses the keys named by their X keysyms ("Control_L", "o") in order and releases them
// in reverse, as a shortcut is typed (XTest); false without a display or for an unknown
// name.
bool pressKeys(const std::vector<std::string>& keysyms);

}  // namespace wayrune::desktoptest
