#pragma once

#include <QRectF>
#include <optional>

namespace wayrune {

// The window manager's frames around other applications' windows on X11. Toolkits report
// their windows differently over the accessibility bus: GTK with the frame the window
// manager draws, Qt as its bare client area; this tells the two apart.
namespace X11WindowDecorations {

// In Qt's screen coordinates: the decorated frame of the managed window (of
// `_NET_CLIENT_LIST`) whose client area is `client`, to within 2 pixels; nothing when Qt
// does not run on X11, no window has that client area or it has no frame.
std::optional<QRectF> decoratedFrame(const QRectF& client);

}  // namespace X11WindowDecorations
}  // namespace wayrune
