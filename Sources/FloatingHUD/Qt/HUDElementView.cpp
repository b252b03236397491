#include "FloatingHUD/Qt/HUDElementView.hpp"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDTextMeasurer.hpp"
#include "FloatingHUD/Qt/SymbolIconLoader.hpp"

namespace wayrune {

HUDElementView::HUDElementView(QWidget* parent, HUDMainBarEvents& events)
    : QWidget(parent), events_(events) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void HUDElementView::setExactFrame(const QRectF& frame) {
    exactFrame_ = frame;
    const int left = static_cast<int>(std::floor(frame.left()));
    const int top = static_cast<int>(std::floor(frame.top()));
    const int right = static_cast<int>(std::ceil(frame.right()));
    const int bottom = static_cast<int>(std::ceil(frame.bottom()));
    setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));
    update();
}

QRectF HUDElementView::box() const {
    return exactFrame_.translated(-QPointF(geometry().topLeft()));
}

void HUDElementView::setHovering(bool hovering) {
    if (hovering_ == hovering) {
        return;
    }
    hovering_ = hovering;
    update();
    if (const auto* h = hover()) {
        events_.hoverChanged(*h, hovering);
    }
}

void HUDElementView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

void HUDElementView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pressed_ = false;
    setHovering(false);
}

void HUDElementView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void HUDElementView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && box().contains(event->position());
    pressed_ = false;
    if (!click) {
        return;
    }
    // The action may replace this element's row; read it before handing it over.
    if (const auto action = clickAction()) {
        events_.clicked(*action);
    }
}

void HUDPaint::text(QPainter& painter, const QRectF& box, const QString& text, const HUDFont& font,
                    const QColor& color) {
    const QFont qfont = HUDQtStyle::font(font);
    const QFontMetricsF metrics(qfont);
    // The box was measured from the same font; a rounding hair must not shorten it.
    const QString shown = metrics.horizontalAdvance(text) <= box.width() + 0.5
                              ? text
                              : metrics.elidedText(text, Qt::ElideMiddle, box.width());
    painter.save();
    painter.setFont(qfont);
    painter.setPen(color);
    painter.drawText(QRectF(box.x(), box.y(), box.width() + 1, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void HUDPaint::roundedShape(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                            const std::optional<QColor>& border, double borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fill);
    if (border) {
        const double inset = borderWidth / 2;
        QPainterPath inner;
        inner.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset,
                             radius - inset);
        painter.setPen(QPen(*border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner);
    }
    painter.restore();
}

void HUDSeparatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(box(), HUDQtStyle::color(HUDLook::separatorColor(), palette()));
}

void ContextIdentityView::setIdentity(HUDContextIdentity identity) {
    identity_ = std::move(identity);
    update();
}

void ContextIdentityView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QtHUDTextMeasurer measurer;
    const auto parts = identityParts(identity_, measurer);
    const QPointF origin = box().topLeft();
    const auto at = [&](const HUDBox& b) {
        return QRectF(origin.x() + b.x, origin.y() + b.y, b.width, b.height);
    };
    const QPalette& p = palette();
    SymbolIconLoader::paint(painter, at(parts.symbol), identity_.symbolName, HUDMetrics::symbolSide,
                            HUDQtStyle::color({HUDColorRole::secondary, 1}, p));
    HUDPaint::text(painter, at(parts.label), HUDQtStyle::text(identity_.label),
                   HUDMetrics::contextLabelFont, HUDQtStyle::color({HUDColorRole::primary, 1}, p));
    if (identity_.badge && parts.badge) {
        const QRectF badge = at(*parts.badge);
        HUDPaint::roundedShape(painter, badge, badge.height() / 2,
                               HUDQtStyle::color({identity_.badge->tint, 0.14}, p), std::nullopt,
                               0);
        HUDPaint::text(painter, badge.adjusted(5.5, 0, -5.5, 0),
                       HUDQtStyle::text(identity_.badge->text), HUDMetrics::actionBadgeFont,
                       HUDQtStyle::color({identity_.badge->tint, 1}, p));
    }
    if (identity_.autoJumpTooltip && parts.bolt) {
        SymbolIconLoader::paint(painter, at(*parts.bolt), "bolt.fill", HUDMetrics::symbolSide,
                                HUDQtStyle::color({HUDColorRole::accent, 1}, p));
    }
}

bool ContextIdentityView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QtHUDTextMeasurer measurer;
        const auto parts = identityParts(identity_, measurer);
        if (identity_.autoJumpTooltip && parts.bolt) {
            const QRectF bolt(box().x() + parts.bolt->x, box().y(), parts.bolt->width,
                              box().height());
            if (bolt.contains(help->pos())) {
                QToolTip::showText(
                    help->globalPos(),
                    HUDQtStyle::plainToolTip(HUDQtStyle::text(*identity_.autoJumpTooltip)), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return HUDElementView::event(event);
}

}  // namespace wayrune
