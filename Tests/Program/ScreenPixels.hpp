#pragma once

#include <cstddef>

#include "DesktopWindows.hpp"

namespace wayrune::programtest {

// A colour as the screen shows it, 8 bits a channel.
struct ScreenColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// How many pixels of `area` (cut to the screen) the X server shows within `tolerance` of
// `colour` in every channel; 0 without a display. Read back from the screen, so it counts
// what a user sees, whichever toolkit drew it. Kept apart from the tests: Xlib's macros
// clash with GoogleTest's.
std::size_t pixelsNear(const desktoptest::ScreenRect& area, ScreenColour colour, int tolerance);

}  // namespace wayrune::programtest
