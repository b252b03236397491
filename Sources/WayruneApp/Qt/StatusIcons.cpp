#include "WayruneApp/Qt/StatusIcons.hpp"

#include <QPainter>
#include <QPixmap>

#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {

namespace {

// The catalogue's glyph on a plain disc, for desktops whose icon theme lacks the icon.
QIcon drawnIcon(std::string_view glyph) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawEllipse(QRectF(2, 2, 60, 60));
    QFont font = painter.font();
    font.setPixelSize(38);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 60, 60), Qt::AlignCenter,
                     QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())));
    return QIcon(pixmap);
}

}  // namespace

QIcon statusIcon(const std::string& symbolName, bool disabled) {
    const auto* entry = SymbolCatalog::find(symbolName);
    QIcon icon;
    if (entry != nullptr) {
        icon = QIcon::fromTheme(QString::fromUtf8(
            entry->themeIconName.data(), static_cast<qsizetype>(entry->themeIconName.size())));
    }
    if (icon.isNull())
        icon = drawnIcon(entry != nullptr ? entry->fallbackGlyph : std::string_view("?"));
    if (!disabled)
        return icon;
    // The paused look is the icon's own disabled rendering, as the platform draws it.
    return QIcon(icon.pixmap(QSize(64, 64), QIcon::Disabled));
}

}  // namespace wayrune
