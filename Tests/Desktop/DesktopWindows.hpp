#pragma once

#include <cstdint>
#include <optional>

namespace wayrune::desktoptest {

// A rectangle of the screen, top-left origin, as X11 has it.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The client area of the process's first managed window (_NET_CLIENT_LIST, _NET_WM_PID);
// nothing without a display or such a window. Kept apart from the tests: Xlib's macros
// clash with GoogleTest.
std::optional<ScreenRect> clientWindowOf(std::int32_t pid);

}  // namespace wayrune::desktoptest
