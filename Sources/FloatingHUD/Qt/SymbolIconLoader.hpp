#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <string_view>

namespace wayrune {

// Draws and loads the interface's symbols by symbol name (see SymbolCatalog): the
// freedesktop icon of the current theme, with Adwaita as the fallback theme, tinted in
// the requested colour; when no theme has the icon, the catalogue's own glyph. A name
// the catalogue does not know draws nothing and loads a null icon.
class SymbolIconLoader {
public:
    // The theme icon, untinted; null when neither theme has it.
    static QIcon themeIcon(std::string_view symbolName);

    // An icon for menus and buttons: the theme icon, else the glyph, at `pointSize`.
    static QIcon icon(std::string_view symbolName, double pointSize, const QColor& color,
                      qreal devicePixelRatio);

    // Paints the symbol centred in `box`, `pointSize` tall, in `color`.
    static void paint(QPainter& painter, const QRectF& box, std::string_view symbolName,
                      double pointSize, const QColor& color);

    // Whether the symbol comes from a theme (false: the glyph is used).
    static bool hasThemeIcon(std::string_view symbolName);

    // Renders every symbol of the catalogue at `pointSize` and `ratio` once: a theme's icon
    // file is read and its SVG parsed only when a picture of it is first asked for, which
    // would otherwise happen while the first bar is painted.
    static void prepare(double pointSize, qreal ratio);
};

}  // namespace wayrune
