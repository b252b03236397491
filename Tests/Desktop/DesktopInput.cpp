#include "DesktopInput.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <string>

namespace wayrune::desktoptest {

bool clickAt(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool typeKeys(std::string_view letters) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool typed = true;
    for (const char letter : letters) {
        const std::string name(1, letter);
        const auto code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        if (code == 0) {
            typed = false;
            break;
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
    return typed;
}

}  // namespace wayrune::desktoptest
