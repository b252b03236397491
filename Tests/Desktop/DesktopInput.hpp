#pragma once

namespace wayrune::desktoptest {

// Moves the pointer to a point of the screen and clicks the left button there (XTest);
// false without a display. Kept apart from the tests: Xlib's macros clash with GoogleTest.
bool clickAt(int x, int y);

}  // namespace wayrune::desktoptest
