#include "SettingsUI/Qt/Theme/SymbolIcon.hpp"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {

namespace {

// Without a desktop session (the offscreen platform, a bare window manager) Qt knows
// neither the icon folders nor a theme that carries the symbolic icons: the freedesktop
// folders are added, and Adwaita, which setup installs, is chosen when none is named.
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

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap result = source;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

QPixmap glyph(std::string_view text, const QColor& color, int size, qreal ratio) {
    QPixmap result(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return result;
}

}  // namespace

QPixmap symbolPixmap(std::string_view symbolName, const QColor& color, int size,
                     qreal devicePixelRatio) {
    const SymbolCatalogEntry* entry = SymbolCatalog::find(symbolName);
    if (entry == nullptr) {
        QPixmap empty(size, size);
        empty.fill(Qt::transparent);
        return empty;
    }
    ensureIconTheme();
    const QString themeName = QString::fromUtf8(
        entry->themeIconName.data(), static_cast<qsizetype>(entry->themeIconName.size()));
    const QIcon icon = QIcon::fromTheme(themeName);
    if (!icon.isNull()) {
        QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
        if (!pixmap.isNull()) {
            return tinted(pixmap, color);
        }
    }
    return glyph(entry->fallbackGlyph, color, size, devicePixelRatio);
}

}  // namespace wayrune
