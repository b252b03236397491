#include "SettingsUI/Qt/Root/SidebarNavItemView.hpp"

#include <QPainter>
#include <QPainterPath>

#include "SettingsUI/Qt/Theme/QtTheme.hpp"
#include "SettingsUI/Qt/Icons/SymbolImage.hpp"

namespace wayrune {

SidebarNavItemView::SidebarNavItemView(SidebarNavItem item, QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setItem(std::move(item));
}

void SidebarNavItemView::setItem(SidebarNavItem item) {
    item_ = std::move(item);
    setAccessibleName(QtTheme::toQString(item_.title));
    setFont(QtTheme::font(titlePointSize, item_.isSelected ? QFont::DemiBold : QFont::Normal));
    updateGeometry();
    update();
}

QSize SidebarNavItemView::sizeHint() const {
    const QFontMetrics metrics(font());
    const int content = std::max(metrics.height(), symbolFrame);
    return {symbolFrame + spacing + metrics.horizontalAdvance(QtTheme::toQString(item_.title)) +
                2 * horizontalPadding,
            content + 2 * verticalPadding};
}

void SidebarNavItemView::enterEvent(QEnterEvent* event) {
    isHovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarNavItemView::leaveEvent(QEvent* event) {
    isHovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarNavItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    if (item_.isSelected) {
        painter.fillPath(shape, QtTheme::color(ThemeColor::accent));
    } else if (isHovering_) {
        painter.fillPath(shape, QtTheme::color(ThemeColor::primary, 0.07));
    }
    const QColor symbolColor =
        item_.isSelected ? QColor(Qt::white) : QtTheme::color(ThemeColor::accent);
    const QColor titleColor =
        item_.isSelected ? QColor(Qt::white) : QtTheme::color(ThemeColor::primary);

    const int symbolX = horizontalPadding + (symbolFrame - symbolSize) / 2;
    painter.drawPixmap(
        symbolX, (height() - symbolSize) / 2,
        symbolPixmap(item_.symbolName, symbolSize, symbolColor, devicePixelRatioF()));
    const int titleX = horizontalPadding + symbolFrame + spacing;
    const QRect titleRect(titleX, 0, width() - titleX - horizontalPadding, height());
    painter.setPen(titleColor);
    painter.setFont(font());
    const QString title = QFontMetrics(font()).elidedText(QtTheme::toQString(item_.title),
                                                          Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, title);
}

}  // namespace wayrune
