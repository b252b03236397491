#include "DesktopWindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace wayrune::desktoptest {

namespace {

// The first value of a 32-bit property; nothing when it is not there.
std::optional<unsigned long> firstValue(Display* display, Window window, Atom property,
                                        unsigned long* all = nullptr,
                                        unsigned long* count = nullptr) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<unsigned long> value;
    const auto* values = reinterpret_cast<unsigned long*>(data);
    if (items > 0 && format == 32)
        value = values[0];
    if (all && count) {
        for (unsigned long i = 0; i < items && i < *count; ++i)
            all[i] = values[i];
        *count = format == 32 ? items : 0;
    }
    XFree(data);
    return value;
}

}  // namespace

std::optional<ScreenRect> clientWindowOf(std::int32_t pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    const auto root = DefaultRootWindow(display);
    unsigned long windows[256];
    unsigned long count = 256;
    firstValue(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), windows, &count);
    std::optional<ScreenRect> result;
    const Atom wmPID = XInternAtom(display, "_NET_WM_PID", False);
    for (unsigned long i = 0; i < count && !result; ++i) {
        if (firstValue(display, windows[i], wmPID) != static_cast<unsigned long>(pid))
            continue;
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0;
        int y = 0;
        if (XGetWindowAttributes(display, windows[i], &attributes) &&
            XTranslateCoordinates(display, windows[i], root, 0, 0, &x, &y, &child)) {
            result = ScreenRect{x, y, attributes.width, attributes.height};
        }
    }
    XCloseDisplay(display);
    return result;
}

}  // namespace wayrune::desktoptest
