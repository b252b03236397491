#include "FloatingHUD/Qt/FloatingHUDPanel.hpp"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDScreens.hpp"

namespace wayrune {
namespace {

QRect wholePixels(const QRectF& rect) {
    return {static_cast<int>(std::lround(rect.x())), static_cast<int>(std::lround(rect.y())),
            static_cast<int>(std::lround(rect.width())),
            static_cast<int>(std::lround(rect.height()))};
}

}  // namespace

FloatingHUDPanel::FloatingHUDPanel(const QSize& initialSize, bool ignoresMouseEvents)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus |
                           (ignoresMouseEvents ? Qt::WindowTransparentForInput : Qt::Widget)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, ignoresMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(initialSize);
    targetGeometry_ = geometry();
}

PanelRect FloatingHUDPanel::hudFrame() const {
    return HUDScreenSpace::fromQt(QRectF(geometry()));
}

void FloatingHUDPanel::setHUDFrame(const PanelRect& frame, double animationSeconds) {
    const QRect target = wholePixels(HUDScreenSpace::toQt(frame));
    if (moveAnimation_) {
        moveAnimation_->stop();
    }
    targetGeometry_ = target;
    if (animationSeconds <= 0 || !isVisible()) {
        setGeometry(target);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(static_cast<int>(std::lround(animationSeconds * 1000)));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(geometry());
    animation->setEndValue(target);
    moveAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingHUDPanel::setHUDAlpha(double alpha) {
    if (fadeAnimation_) {
        fadeAnimation_->stop();
    }
    setWindowOpacity(alpha);
}

void FloatingHUDPanel::animateHUDAlpha(double alpha, double seconds) {
    if (fadeAnimation_) {
        fadeAnimation_->stop();
    }
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(alpha);
    fadeAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FloatingHUDPanel::orderFrontWithoutActivating() {
    show();
    raise();
}

FrostedHUDContainerView::FrostedHUDContainerView(QWidget* parent, double cornerRadius)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    setMouseTracking(true);
}

void FrostedHUDContainerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = HUDQtStyle::isDark(palette());
    // The 1-point border lies inside the rounded shape.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius_, cornerRadius_);
    painter.fillPath(path, HUDQtStyle::color(HUDLook::containerFill(dark), palette()));
    painter.setPen(QPen(HUDQtStyle::color(HUDLook::containerBorder(dark), palette()), 1));
    painter.drawPath(path);
}

void FrostedHUDContainerView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    Q_EMIT mouseExitedBounds();
}

void FrostedHUDContainerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();  // the border follows a switch between light and dark
    }
}

}  // namespace wayrune
