#include "DesktopInput.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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

bool doubleClickAt(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

bool pressKeys(const std::vector<std::string>& keysyms) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    std::vector<KeyCode> codes;
    for (const auto& name : keysyms) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0) {
            XCloseDisplay(display);
            return false;
        }
        codes.push_back(code);
    }
    for (const auto code : codes)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

}  // namespace wayrune::desktoptest
