#include "SettingsUI/Qt/Icons/RuleIconPainter.hpp"

#include <QFileInfo>
#include <QPainterPath>

#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

namespace wayrune {

namespace {

constexpr qreal faviconBox = 27;
constexpr qreal backdropRadius = 6;
constexpr qreal backdropOpacity = 0.85;
constexpr int symbolSide = 16;

QRectF centred(const QRectF& outer, qreal side) {
    return QRectF(outer.center().x() - side / 2, outer.center().y() - side / 2, side, side);
}

QColor secondaryColor(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

void paintSymbol(QPainter& painter, const QRectF& tile, const RuleIconContent::Symbol& symbol,
                 const QPalette& palette) {
    const QColor color =
        symbol.accentTinted ? palette.color(QPalette::Highlight) : secondaryColor(palette);
    const QPixmap pixmap =
        symbolPixmap(symbol.symbolName, symbolSide, color, painter.device()->devicePixelRatioF());
    painter.drawPixmap(centred(tile, symbolSide), pixmap, QRectF(QPointF(0, 0), pixmap.size()));
}

void paintFavicon(QPainter& painter, const QRectF& tile, const RuleIconContent::SiteIcon& site,
                  const QPalette& palette) {
    const QRectF box = centred(tile, faviconBox);
    if (site.backdrop) {
        QPainterPath path;
        path.addRoundedRect(box, backdropRadius, backdropRadius);
        QColor backdrop = palette.color(QPalette::WindowText);
        backdrop.setAlphaF(backdropOpacity);
        painter.fillPath(path, backdrop);
    }
    const QImage image = toQImage(site.favicon.image);
    painter.drawImage(centred(box, site.side), image);
}

}  // namespace

QImage toQImage(const FaviconBitmap& bitmap) {
    if (bitmap.isEmpty()) {
        return {};
    }
    const QImage view(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                      QImage::Format_RGBA8888_Premultiplied);
    return view.copy();
}

QIcon applicationIcon(const RuleApplication& application) {
    const QString name = QString::fromStdString(application.icon);
    if (!name.isEmpty() && QFileInfo(name).isAbsolute()) {
        QIcon icon(name);
        if (!icon.availableSizes().isEmpty() || QFileInfo(name).isFile()) {
            return icon;
        }
    } else if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    return QIcon::fromTheme("application-x-executable");
}

void paintRuleIcon(QPainter& painter, const QRectF& tile, const RuleIconContent& content,
                   const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = centred(tile, ruleIconTileSide);
    if (const auto* symbol = content.get<RuleIconContent::Symbol>()) {
        paintSymbol(painter, square, *symbol, palette);
    } else if (const auto* site = content.get<RuleIconContent::SiteIcon>()) {
        paintFavicon(painter, square, *site, palette);
    } else if (const auto* app = content.get<RuleIconContent::ApplicationIcon>()) {
        applicationIcon(app->application).paint(&painter, square.toAlignedRect());
    }
    painter.restore();
}

}  // namespace wayrune
