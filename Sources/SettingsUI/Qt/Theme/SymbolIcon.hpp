#pragma once

#include <string_view>

#include <QColor>
#include <QPixmap>

namespace wayrune {

// Draws a symbol of the shared catalogue: the icon theme's icon (Adwaita when the desktop
// names no theme) tinted in `color`, or the catalogue's fallback glyph when the theme has
// no such icon. An unknown name draws nothing (a transparent pixmap). Main thread only.
QPixmap symbolPixmap(std::string_view symbolName, const QColor& color, int size,
                     qreal devicePixelRatio = 1.0);

}  // namespace wayrune
