#pragma once

#include <string_view>

namespace wayrune::desktoptest {

// Moves the pointer to a point of the screen and clicks the left button there (XTest);
// false without a display. Kept apart from the tests: Xlib's macros clash with GoogleTest.
bool clickAt(int x, int y);

// Types letters and digits on the keyboard (XTest) into whatever window has the focus,
// as the user would; false without a display or for a character the keymap lacks.
bool typeKeys(std::string_view letters);

}  // namespace wayrune::desktoptest
