#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace wayrune {

// A symbol of the shared catalogue as an icon: the icon theme's icon, or the catalogue's
// fallback glyph drawn in the palette's text colour when the theme lacks it. An unknown
// name gives an empty icon.
QIcon symbolIcon(std::string_view symbolName);

// The symbol `side` device-independent pixels square in one flat colour, as symbols are
// tinted (the accent for a selected row, the secondary colour otherwise).
QPixmap symbolPixmap(std::string_view symbolName, int side, const QColor& color,
                     qreal devicePixelRatio = 1.0);

}  // namespace wayrune
