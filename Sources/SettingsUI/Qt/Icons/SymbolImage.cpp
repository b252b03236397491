#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>

#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {

namespace {

QPixmap glyphPixmap(std::string_view glyph, int side, const QColor& color, qreal ratio) {
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, side * 4 / 5));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter,
                     QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())));
    return pixmap;
}

// Without a desktop session (the offscreen platform, a bare window manager) Qt knows
// neither the freedesktop icon folders nor a theme with the symbolic icons: the folders
// are added, and Adwaita, which setup installs, is chosen when no theme is named.
void ensureIconTheme() {
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = QDir(data).filePath(QStringLiteral("icons"));
            if (!paths.contains(icons)) {
                paths.append(icons);
            }
        }
        QIcon::setThemeSearchPaths(paths);
        const QString theme = QIcon::themeName();
        if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    static_cast<void>(done);
}

QIcon themeIcon(const SymbolCatalogEntry& entry) {
    ensureIconTheme();
    return QIcon::fromTheme(QString::fromUtf8(entry.themeIconName.data(),
                                              static_cast<qsizetype>(entry.themeIconName.size())));
}

}  // namespace

QIcon symbolIcon(std::string_view symbolName) {
    const SymbolCatalogEntry* entry = SymbolCatalog::find(symbolName);
    if (entry == nullptr) {
        return {};
    }
    QIcon icon = themeIcon(*entry);
    if (!icon.isNull()) {
        return icon;
    }
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon fallback;
    for (int side : {16, 24, 32, 64}) {
        fallback.addPixmap(glyphPixmap(entry->fallbackGlyph, side, text, 1.0));
    }
    return fallback;
}

QPixmap symbolPixmap(std::string_view symbolName, int side, const QColor& color,
                     qreal devicePixelRatio) {
    const SymbolCatalogEntry* entry = SymbolCatalog::find(symbolName);
    if (entry == nullptr || side <= 0) {
        return {};
    }
    const QIcon icon = themeIcon(*entry);
    if (icon.isNull()) {
        return glyphPixmap(entry->fallbackGlyph, side, color, devicePixelRatio);
    }
    QPixmap pixmap = icon.pixmap(QSize(side, side), devicePixelRatio);
    // Symbolic icons are drawn in one colour; paint that colour through their shape.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), color);
    return pixmap;
}

}  // namespace wayrune
