#include "FloatingHUD/Qt/SymbolIconLoader.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QStandardPaths>
#include <cmath>

#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

void ensureFallbackTheme() {
    static const bool once = [] {
        // Platforms without a desktop theme (offscreen, bare X11) search only Qt's own
        // resources; the system's icon folders are where the themes are.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder)) {
                paths.append(folder);
            }
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::fallbackThemeName().isEmpty()) {
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        // hicolor holds application icons only, none of the symbolic ones.
        const QString theme = QIcon::themeName();
        if (theme.isEmpty() || theme == QLatin1String("hicolor")) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    static_cast<void>(once);
}

// Symbolic icons are single-colour shapes: recolour every opaque pixel. The pixmap is
// `side` points at `ratio`, from the theme's own size for it where the theme has one.
QPixmap tinted(const QIcon& icon, double side, qreal ratio, const QColor& color) {
    const int points = std::max(1, static_cast<int>(std::lround(side)));
    QPixmap pixmap = icon.pixmap(QSize(points, points), ratio);
    if (pixmap.isNull()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), color);
    return pixmap;
}

// The themes have no plain globe (theirs carries a pointer): one drawn as a symbolic icon,
// a single-colour shape that `tinted` recolours like the others. Drawn at each size the
// bar and the pages ask for, so a 16-pixel one is as crisp as the themes' own.
QPixmap globeAt(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(1.0, side / 12.0);
    painter.setPen(QPen(Qt::black, stroke));
    painter.setBrush(Qt::NoBrush);
    const double inset = stroke / 2 + side / 64.0;
    const QRectF sphere(inset, inset, side - 2 * inset, side - 2 * inset);
    painter.drawEllipse(sphere);
    const double meridian = sphere.width() * 0.42;
    painter.drawEllipse(QRectF(side / 2.0 - meridian / 2, sphere.top(), meridian, sphere.height()));
    painter.drawLine(QPointF(sphere.left(), side / 2.0), QPointF(sphere.right(), side / 2.0));
    if (side >= 24) {  // the latitudes only where there is room for them
        painter.setClipRegion(QRegion(sphere.toRect(), QRegion::Ellipse));
        painter.drawLine(QPointF(0, side * 0.3), QPointF(side, side * 0.3));
        painter.drawLine(QPointF(0, side * 0.7), QPointF(side, side * 0.7));
    }
    painter.end();
    return pixmap;
}

QIcon drawnGlobe() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64}) {
        icon.addPixmap(globeAt(side));
    }
    return icon;
}

}  // namespace

QIcon SymbolIconLoader::themeIcon(std::string_view symbolName) {
    ensureFallbackTheme();
    const auto* entry = SymbolCatalog::find(symbolName);
    if (!entry) {
        return {};
    }
    if (symbolName == "globe") {
        static const QIcon globe = drawnGlobe();
        return globe;
    }
    static QHash<QString, QIcon> cache;
    const QString name = HUDQtStyle::text(entry->themeIconName);
    if (const auto it = cache.constFind(name); it != cache.constEnd()) {
        return *it;
    }
    QIcon icon = QIcon::fromTheme(name);
    cache.insert(name, icon);
    return icon;
}

bool SymbolIconLoader::hasThemeIcon(std::string_view symbolName) {
    return !themeIcon(symbolName).isNull();
}

void SymbolIconLoader::prepare(double pointSize, qreal ratio) {
    const int points = std::max(1, static_cast<int>(std::lround(pointSize)));
    for (const auto& entry : SymbolCatalog::entries()) {
        const QIcon icon = themeIcon(entry.symbolName);
        if (!icon.isNull()) {
            icon.pixmap(QSize(points, points), ratio);
        }
    }
}

void SymbolIconLoader::paint(QPainter& painter, const QRectF& box, std::string_view symbolName,
                             double pointSize, const QColor& color) {
    const auto* entry = SymbolCatalog::find(symbolName);
    if (!entry) {
        return;
    }
    const QRectF square(box.center().x() - pointSize / 2, box.center().y() - pointSize / 2,
                        pointSize, pointSize);
    const QIcon icon = themeIcon(symbolName);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = icon.isNull() ? QPixmap() : tinted(icon, pointSize, ratio, color);
    if (!pixmap.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
        painter.restore();
        return;
    }
    painter.save();
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize * 0.75);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, HUDQtStyle::text(entry->fallbackGlyph));
    painter.restore();
}

QIcon SymbolIconLoader::icon(std::string_view symbolName, double pointSize, const QColor& color,
                             qreal devicePixelRatio) {
    const int pixels = std::max(1, static_cast<int>(std::ceil(pointSize * devicePixelRatio)));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, pixels, pixels), symbolName, pixels, color);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return QIcon(pixmap);
}

}  // namespace wayrune
