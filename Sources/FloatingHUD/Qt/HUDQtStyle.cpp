#include "FloatingHUD/Qt/HUDQtStyle.hpp"

#include <QFontDatabase>
#include <QGuiApplication>

namespace wayrune::HUDQtStyle {

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor color(const HUDColor& hud, const QPalette& palette) {
    const bool dark = isDark(palette);
    QColor base;
    switch (hud.role) {
        case HUDColorRole::primary:
            base = palette.color(QPalette::WindowText);
            break;
        case HUDColorRole::secondary:
            base = palette.color(QPalette::WindowText);
            base.setAlphaF(0.55f);
            break;
        case HUDColorRole::accent:
            base = palette.color(QPalette::Highlight);
            break;
        case HUDColorRole::blue:
            base = dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
            break;
        case HUDColorRole::green:
            base = dark ? QColor(48, 209, 88) : QColor(40, 167, 69);
            break;
        case HUDColorRole::orange:
            base = dark ? QColor(255, 159, 10) : QColor(230, 126, 0);
            break;
        case HUDColorRole::white:
            base = Qt::white;
            break;
        case HUDColorRole::black:
            base = Qt::black;
            break;
    }
    base.setAlphaF(static_cast<float>(base.alphaF() * hud.opacity));
    return base;
}

QFont font(const HUDFont& hud) {
    QFont font = hud.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                : QGuiApplication::font();
    // Bar sizes are device-independent pixels; Qt's point sizes assume 72 per inch.
    font.setPointSizeF(hud.size * 0.75);
    switch (hud.weight) {
        case HUDFontWeight::regular:
            font.setWeight(QFont::Normal);
            break;
        case HUDFontWeight::medium:
            font.setWeight(QFont::Medium);
            break;
        case HUDFontWeight::semibold:
            font.setWeight(QFont::DemiBold);
            break;
        case HUDFontWeight::bold:
            font.setWeight(QFont::Bold);
            break;
    }
    return font;
}

QColor over(const QColor& top, const QColor& bottom) {
    const float a = top.alphaF();
    const auto mix = [a](float t, float b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString plainToolTip(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // Rich text with the text escaped: the tooltip never interprets the text as markup.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString plainMenuText(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char('&'), QStringLiteral("&&"));
    result.replace(QLatin1Char('\t'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return result;
}

}  // namespace wayrune::HUDQtStyle
