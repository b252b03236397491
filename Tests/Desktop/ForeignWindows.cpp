#include "ForeignWindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace wayrune::desktoptest {

namespace {

std::vector<unsigned long> windowList(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<unsigned long*>(data);
        result.assign(values, values + items);
    }
    if (data)
        XFree(data);
    return result;
}

}  // namespace

ForeignWindows::ForeignWindows() : display(XOpenDisplay(nullptr)) {}

ForeignWindows::~ForeignWindows() {
    if (!display)
        return;
    for (const auto window : windows)
        XDestroyWindow(display, window);
    XCloseDisplay(display);
}

unsigned long ForeignWindows::create(const Properties& properties) {
    if (!display)
        return 0;
    const auto root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 40, 40, 320, 200, 0, 0, 0xFFFFFF);
    if (properties.pid) {
        // Format 32 takes longs: the value is written as the 32 bits a client sends.
        const long value = static_cast<long>(*properties.pid & 0xFFFFFFFFUL);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    }
    if (properties.gtkApplicationID) {
        const auto& id = *properties.gtkApplicationID;
        XChangeProperty(display, window, XInternAtom(display, "_GTK_APPLICATION_ID", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(id.data()),
                        static_cast<int>(id.size()));
    }
    std::string instance = properties.windowClass;
    std::string windowClass = properties.windowClass;
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, "Foreign window");
    XFlush(display);
    windows.push_back(window);
    return window;
}

void ForeignWindows::setTransientFor(unsigned long window, unsigned long parent) {
    XSetTransientForHint(display, window, parent);
    XFlush(display);
}

void ForeignWindows::show(unsigned long window) {
    XMapRaised(display, window);
    XFlush(display);
}

void ForeignWindows::activate(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: the window manager does as told
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

bool ForeignWindows::isManaged(unsigned long window) {
    const auto clients = windowList(display, DefaultRootWindow(display),
                                    XInternAtom(display, "_NET_CLIENT_LIST", False));
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

std::optional<unsigned long> ForeignWindows::activeWindow() {
    const auto active = windowList(display, DefaultRootWindow(display),
                                   XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    if (active.empty() || active.front() == 0)
        return std::nullopt;
    return active.front();
}

}  // namespace wayrune::desktoptest
