#include "FloatingHUD/Qt/X11Compositing.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

// Xlib defines macros (None, Bool) that collide with Qt's names: last.
#include <X11/Xlib.h>

namespace wayrune {

bool X11Compositing::isCompositing() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return true;
    }
    // A connection of our own, kept for the run: asked at every show, it costs a round
    // trip and never disturbs Qt's own connection.
    static Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        return true;  // nothing to ask: keep the translucent look
    }
    static const Atom selection = XInternAtom(
        display,
        QByteArray("_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display))).constData(), False);
    return XGetSelectionOwner(display, selection) != 0;
}

}  // namespace wayrune
