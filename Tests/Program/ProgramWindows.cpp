#include "ProgramWindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <utility>

namespace wayrune::programtest {

namespace {

using DisplayHandle = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

DisplayHandle openDisplay() {
    return DisplayHandle(XOpenDisplay(nullptr), &XCloseDisplay);
}

// The 32-bit values of a window's property; empty when it is not there.
std::vector<unsigned long> values(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) != Success ||
        !data) {
        return result;
    }
    if (format == 32) {
        const auto* all = reinterpret_cast<unsigned long*>(data);
        result.assign(all, all + items);
    }
    XFree(data);
    return result;
}

std::optional<std::int32_t> processOf(Display* display, Window window) {
    const auto pid = values(display, window, "_NET_WM_PID");
    if (pid.empty())
        return std::nullopt;
    return static_cast<std::int32_t>(pid.front());
}

std::vector<Window> childrenOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

std::string titleOf(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return title;
}

}  // namespace

bool systemTrayIsManaged() {
    const auto display = openDisplay();
    if (!display)
        return false;
    const auto selection = XInternAtom(display.get(), "_NET_SYSTEM_TRAY_S0", False);
    return XGetSelectionOwner(display.get(), selection) != None;
}

std::optional<desktoptest::ScreenRect> windowOfInside(std::int32_t pid, std::int32_t hostPID) {
    const auto display = openDisplay();
    if (!display)
        return std::nullopt;
    const auto root = DefaultRootWindow(display.get());
    // Depth first from the root, remembering whether a window of the host is above.
    std::vector<std::pair<Window, bool>> pending{{root, false}};
    while (!pending.empty()) {
        const auto [window, insideHost] = pending.back();
        pending.pop_back();
        for (const auto child : childrenOf(display.get(), window)) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display.get(), child, &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            const auto owner = processOf(display.get(), child);
            if (insideHost && owner == pid) {
                Window ignored = 0;
                int x = 0;
                int y = 0;
                XTranslateCoordinates(display.get(), child, root, 0, 0, &x, &y, &ignored);
                return desktoptest::ScreenRect{x, y, attributes.width, attributes.height};
            }
            pending.emplace_back(child, insideHost || owner == hostPID);
        }
    }
    return std::nullopt;
}

std::vector<WindowClass> windowClassesOf(std::int32_t pid) {
    std::vector<WindowClass> found;
    const auto display = openDisplay();
    if (!display)
        return found;
    const auto root = DefaultRootWindow(display.get());
    for (const auto window : values(display.get(), root, "_NET_CLIENT_LIST")) {
        if (processOf(display.get(), window) != pid)
            continue;
        WindowClass entry{titleOf(display.get(), window), {}, {}};
        XClassHint hint{nullptr, nullptr};
        if (XGetClassHint(display.get(), window, &hint)) {
            entry.instanceName = hint.res_name ? hint.res_name : "";
            entry.className = hint.res_class ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        found.push_back(std::move(entry));
    }
    return found;
}

}  // namespace wayrune::programtest
