#include "SettingsUI/Qt/Theme/TagPill.hpp"

#include <QPainter>
#include <QPainterPath>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

namespace wayrune {

TagPill::TagPill(std::string text, QColor color, std::optional<std::string> symbolName,
                 QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(color), symbolName_(std::move(symbolName)) {
    setFont(QtTheme::font(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TagPill::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(QtTheme::toQString(text_)) + 2 * horizontalPadding;
    if (symbolName_) {
        width += symbolSize + spacing;
    }
    return {width, metrics.height() + 2 * verticalPadding};
}

void TagPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    QColor fill = color_;
    fill.setAlphaF(0.13F);
    painter.fillPath(capsule, fill);

    int x = horizontalPadding;
    if (symbolName_) {
        const QPixmap symbol = symbolPixmap(*symbolName_, symbolSize, color_, devicePixelRatioF());
        painter.drawPixmap(x, (height() - symbolSize) / 2, symbol);
        x += symbolSize + spacing;
    }
    painter.setPen(color_);
    painter.setFont(font());
    // drawText with a plain string never interprets markup.
    painter.drawText(QRect(x, 0, width() - x - horizontalPadding + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QtTheme::toQString(text_));
}

}  // namespace wayrune
