#include "FloatingHUD/Qt/X11WindowDecorations.hpp"

#include <QGuiApplication>
#include <QString>
#include <cmath>
#include <vector>

// Xlib defines macros (None, Bool, Status) that collide with Qt's names: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace wayrune {
namespace {

// A window property of 32-bit items, as Xlib hands them over (in longs).
std::vector<unsigned long> cardinals(Display* display, Window window, Atom property,
                                     long maxItems) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) {
        XFree(data);
    }
    return items;
}

bool near(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) <= 2 && std::abs(a.y() - b.y()) <= 2 &&
           std::abs(a.width() - b.width()) <= 2 && std::abs(a.height() - b.height()) <= 2;
}

// Windows that went away between the list and the question raise BadWindow; that only
// means there is nothing to find there.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

std::optional<QRectF> X11WindowDecorations::decoratedFrame(const QRectF& client) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;
    }
    // A connection of our own, kept for the run, so Qt's own sees none of these requests.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        return std::nullopt;
    }
    static const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    static const Atom frameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Window root = DefaultRootWindow(display);
    const auto previous = XSetErrorHandler(ignoreErrors);
    std::optional<QRectF> found;
    for (const unsigned long id : cardinals(display, root, clientList, 4096)) {
        const auto window = static_cast<Window>(id);
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0;
        int y = 0;
        if (!XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
            continue;
        }
        if (!near(QRectF(x, y, attributes.width, attributes.height), client)) {
            continue;
        }
        const auto extents = cardinals(display, window, frameExtents, 4);  // left right top bottom
        if (extents.size() == 4 && (extents[0] | extents[1] | extents[2] | extents[3]) != 0) {
            const auto e = [&](std::size_t i) { return static_cast<double>(extents[i]); };
            found = QRectF(client.x() - e(0), client.y() - e(2), client.width() + e(0) + e(1),
                           client.height() + e(2) + e(3));
        }
        break;
    }
    XSetErrorHandler(previous);
    return found;
}

}  // namespace wayrune
