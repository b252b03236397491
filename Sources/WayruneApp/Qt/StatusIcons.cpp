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

// The icon's shape in one colour.
QPixmap tinted(const QPixmap& shape, const QColor& colour) {
    QPixmap result(shape.size());
    result.setDevicePixelRatio(shape.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

// Theme symbolic icons come in one dark grey that vanishes on a dark panel, and a tray
// cannot tell us its colour: the dark shape gets a light outline, so it reads on both.
QIcon outlined(const QIcon& icon, const QColor& bodyColour) {
    constexpr int size = 64;
    constexpr int inset = 4;
    const QPixmap shape = icon.pixmap(QSize(size - 2 * inset, size - 2 * inset));
    const QPixmap halo = tinted(shape, QColor(250, 250, 250));
    const QPixmap body = tinted(shape, bodyColour);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            if (dx * dx + dy * dy <= 9)
                painter.drawPixmap(inset + dx, inset + dy, halo);
        }
    }
    painter.drawPixmap(inset, inset, body);
    painter.end();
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
    // The paused look is a grey body inside the same outline, still clear of either panel.
    return outlined(icon, disabled ? QColor(100, 100, 100) : QColor(40, 40, 40));
}

}  // namespace wayrune
