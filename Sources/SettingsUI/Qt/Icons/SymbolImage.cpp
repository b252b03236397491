#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "FloatingHUD/Qt/SymbolIconLoader.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {

// The settings pages draw through the bar's loader, so one theme lookup and one glyph
// fallback serve the whole interface.

QIcon symbolIcon(std::string_view symbolName) {
    if (SymbolCatalog::find(symbolName) == nullptr) {
        return {};
    }
    QIcon icon = SymbolIconLoader::themeIcon(symbolName);
    if (!icon.isNull()) {
        return icon;
    }
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon fallback;
    for (int side : {16, 24, 32, 64}) {
        fallback.addPixmap(symbolPixmap(symbolName, side, text, 1.0));
    }
    return fallback;
}

QPixmap symbolPixmap(std::string_view symbolName, int side, const QColor& color,
                     qreal devicePixelRatio) {
    if (SymbolCatalog::find(symbolName) == nullptr || side <= 0) {
        return {};
    }
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolIconLoader::paint(painter, QRectF(0, 0, side, side), symbolName, side, color);
    return pixmap;
}

}  // namespace wayrune
