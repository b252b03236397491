#include "DesktopWindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <utility>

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

std::vector<ScreenRect> mappedWindowsOf(std::int32_t pid) {
    std::vector<ScreenRect> found;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    const auto root = DefaultRootWindow(display);
    const Atom wmPID = XInternAtom(display, "_NET_WM_PID", False);
    std::vector<std::pair<Window, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [window, depth] = pending.back();
        pending.pop_back();
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            const auto child = children[i];
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, child, &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            if (firstValue(display, child, wmPID) == static_cast<unsigned long>(pid)) {
                Window ignored = 0;
                int x = 0;
                int y = 0;
                XTranslateCoordinates(display, child, root, 0, 0, &x, &y, &ignored);
                found.push_back(ScreenRect{x, y, attributes.width, attributes.height});
            } else if (depth < 2) {
                pending.emplace_back(child, depth + 1);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

std::vector<ScreenRect> framesOf(std::int32_t pid) {
    std::vector<ScreenRect> frames;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return frames;
    const auto root = DefaultRootWindow(display);
    unsigned long windows[256];
    unsigned long count = 256;
    firstValue(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), windows, &count);
    const Atom wmPID = XInternAtom(display, "_NET_WM_PID", False);
    const Atom extentsAtom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // The list is in the order the windows were mapped: the newest last.
    for (unsigned long i = 0; i < count; ++i) {
        if (firstValue(display, windows[i], wmPID) != static_cast<unsigned long>(pid))
            continue;
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0;
        int y = 0;
        if (!XGetWindowAttributes(display, windows[i], &attributes) ||
            !XTranslateCoordinates(display, windows[i], root, 0, 0, &x, &y, &child)) {
            continue;
        }
        ScreenRect frame{x, y, attributes.width, attributes.height};
        unsigned long extents[4] = {0, 0, 0, 0};  // left, right, top, bottom
        unsigned long items = 4;
        firstValue(display, windows[i], extentsAtom, extents, &items);
        if (items == 4) {
            frame.x -= static_cast<int>(extents[0]);
            frame.y -= static_cast<int>(extents[2]);
            frame.width += static_cast<int>(extents[0] + extents[1]);
            frame.height += static_cast<int>(extents[2] + extents[3]);
        }
        frames.push_back(frame);
    }
    XCloseDisplay(display);
    return frames;
}

std::optional<ScreenRect> frameWindowOf(std::int32_t pid) {
    const auto frames = framesOf(pid);
    return frames.empty() ? std::nullopt : std::optional<ScreenRect>(frames.back());
}

bool moveNewestWindowOf(std::int32_t pid, int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto root = DefaultRootWindow(display);
    unsigned long windows[256];
    unsigned long count = 256;
    firstValue(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), windows, &count);
    const Atom wmPID = XInternAtom(display, "_NET_WM_PID", False);
    bool sent = false;
    for (unsigned long i = count; i-- > 0 && !sent;) {
        if (firstValue(display, windows[i], wmPID) != static_cast<unsigned long>(pid))
            continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = windows[i];
        event.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
        event.xclient.format = 32;
        // Static gravity off (NorthWest), x and y given, the source a pager (2).
        event.xclient.data.l[0] = (1 << 8) | (1 << 9) | (2 << 12) | 1;
        event.xclient.data.l[1] = x;
        event.xclient.data.l[2] = y;
        sent = XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                          &event) != 0;
    }
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

}  // namespace wayrune::desktoptest
