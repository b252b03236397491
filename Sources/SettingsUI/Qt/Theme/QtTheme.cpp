#include "SettingsUI/Qt/Theme/QtTheme.hpp"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>

namespace wayrune::QtTheme {

QColor color(ThemeColor color, double opacity) {
    const QPalette palette = QApplication::palette();
    QColor result;
    switch (color) {
        case ThemeColor::primary:
            result = palette.color(QPalette::WindowText);
            break;
        case ThemeColor::secondary:
            result = palette.color(QPalette::PlaceholderText);
            break;
        case ThemeColor::accent:
            result = palette.color(QPalette::Highlight);
            break;
        case ThemeColor::blue:
            result = QColor(0x0A, 0x7A, 0xFF);
            break;
        case ThemeColor::green:
            result = QColor(0x34, 0xC7, 0x59);
            break;
        case ThemeColor::orange:
            result = QColor(0xFF, 0x95, 0x00);
            break;
        case ThemeColor::red:
            result = QColor(0xFF, 0x3B, 0x30);
            break;
        case ThemeColor::yellow:
            result = QColor(0xFF, 0xCC, 0x00);
            break;
    }
    result.setAlphaF(static_cast<float>(result.alphaF() * opacity));
    return result;
}

QFont font(double size, QFont::Weight weight) {
    QFont result = QApplication::font();
    // Qt measures fonts in typographic points of the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    result.setPointSizeF(size * 72.0 / dpi);
    result.setWeight(shownWeight(weight));
    return result;
}

QFont::Weight shownWeight(QFont::Weight weight) {
    return weight == QFont::DemiBold ? QFont::Bold : weight;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* plainLabel(std::string_view text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(toQString(text));
    return label;
}

QString escapedToolTip(std::string_view text) {
    // Wrapped as rich text on purpose, with the content escaped, so that Qt never guesses.
    return QStringLiteral("<qt>") + toQString(text).toHtmlEscaped() + QStringLiteral("</qt>");
}

QString buttonText(std::string_view text) {
    return toQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString menuText(std::string_view text) {
    return buttonText(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

}  // namespace wayrune::QtTheme
