#include "SettingsUI/Qt/Rules/RulesTheme.hpp"

#include <QFontDatabase>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"

namespace wayrune::RulesTheme {

namespace {

QFont scaled(const QFont& base, qreal factor, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    const qreal points = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    font.setPointSizeF(points * factor);
    font.setWeight(QtTheme::shownWeight(weight));
    return font;
}

}  // namespace

QColor color(ThemeColor color, const QPalette& palette) {
    switch (color) {
        case ThemeColor::primary:
            return palette.color(QPalette::WindowText);
        case ThemeColor::secondary:
            return palette.color(QPalette::PlaceholderText);
        case ThemeColor::accent:
            return palette.color(QPalette::Highlight);
        default:
            return QtTheme::color(color);
    }
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QFont bodySemibold(const QFont& base) {
    return scaled(base, 1.0, QFont::DemiBold);
}
QFont caption(const QFont& base) {
    return scaled(base, 0.85);
}
QFont captionMonospaced(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const qreal points = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    font.setPointSizeF(points * 0.85);
    return font;
}
QFont caption2(const QFont& base) {
    return scaled(base, 0.78);
}
QFont title2Semibold(const QFont& base) {
    return scaled(base, 1.5, QFont::DemiBold);
}
QFont subheadline(const QFont& base) {
    return scaled(base, 0.92);
}

}  // namespace wayrune::RulesTheme
