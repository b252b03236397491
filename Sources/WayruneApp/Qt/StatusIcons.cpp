#include "WayruneApp/Qt/StatusIcons.hpp"

#include <QPainter>
#include <QPixmap>

#include <map>

namespace wayrune {

namespace {

struct Symbol {
    const char* themeName;  // the freedesktop icon of the same meaning
    QChar badge;            // drawn on a folder when the theme has no such icon
};

const std::map<std::string, Symbol>& symbols() {
    static const std::map<std::string, Symbol> table{
        {"folder.badge.gearshape", {"folder-saved-search", QChar(0x2699)}},
        {"folder.badge.minus", {"folder", QChar(0x2212)}},
        {"folder.badge.questionmark", {"folder", QLatin1Char('?')}},
        {"exclamationmark.triangle", {"dialog-warning", QLatin1Char('!')}},
    };
    return table;
}

// A folder outline with a badge, for desktops without an icon theme.
QIcon drawnIcon(QChar badge) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 4));
    painter.setBrush(QColor(235, 200, 90));
    painter.drawRoundedRect(QRectF(6, 16, 52, 38), 5, 5);
    painter.drawRect(QRectF(6, 10, 22, 8));
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(6, 16, 52, 38), Qt::AlignCenter, QString(badge));
    return QIcon(pixmap);
}

}  // namespace

QIcon statusIcon(const std::string& symbolName, bool disabled) {
    const auto found = symbols().find(symbolName);
    const Symbol symbol = found != symbols().end() ? found->second : Symbol{"folder", QChar()};
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(symbol.themeName));
    if (icon.isNull() || symbolName == "folder.badge.questionmark" ||
        symbolName == "folder.badge.minus") {
        icon = drawnIcon(symbol.badge);
    }
    if (!disabled)
        return icon;
    return QIcon(icon.pixmap(QSize(64, 64), QIcon::Disabled));
}

}  // namespace wayrune
