#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// The viewable windows of the process (_NET_WM_PID), managed or not, among the root
// window's children and theirs (the window manager's frames hold the managed ones); on
// screen, top-left origin.
std::vector<ScreenRect> mappedWindowsOf(std::int32_t pid);

// The frame the window manager draws around the process's newest managed window (a
// dialog, over its application's main window): its client area grown by
// _NET_FRAME_EXTENTS.
std::optional<ScreenRect> frameWindowOf(std::int32_t pid);

// The frames of every managed window of the process, the oldest first.
std::vector<ScreenRect> framesOf(std::int32_t pid);

// Asks the window manager to move the process's newest managed window so that its frame's
// top-left corner is at (x, y), as a user's drag does (_NET_MOVERESIZE_WINDOW); false
// without a display or such a window.
bool moveNewestWindowOf(std::int32_t pid, int x, int y);

}  // namespace wayrune::desktoptest
