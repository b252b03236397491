#include "FloatingHUD/Qt/FloatingHUDPanel.hpp"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "FloatingHUD/Qt/HUDQtStyle.hpp"
#include "FloatingHUD/Qt/QtHUDScreens.hpp"
#include "FloatingHUD/Qt/X11Compositing.hpp"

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
    setComposited(X11Compositing::isCompositing());
    show();
    raise();
}

void FloatingHUDPanel::setShapeRadius(double radius) {
    shapeRadius_ = radius;
    updateShape();
}

void FloatingHUDPanel::setComposited(bool composited) {
    composited_ = composited;
    for (auto* container :
         findChildren<FrostedHUDContainerView*>(QString(), Qt::FindDirectChildrenOnly)) {
        container->setOpaque(!composited);
    }
    updateShape();
}

void FloatingHUDPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void FloatingHUDPanel::updateShape() {
    if (composited_ || shapeRadius_ <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), shapeRadius_, shapeRadius_);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

FrostedHUDContainerView::FrostedHUDContainerView(QWidget* parent, double cornerRadius)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    setMouseTracking(true);
}

void FrostedHUDContainerView::setOpaque(bool opaque) {
    if (opaque_ != opaque) {
        opaque_ = opaque;
        update();
    }
}

void FrostedHUDContainerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& p = palette();
    const bool dark = HUDQtStyle::isDark(p);
    QColor fill = HUDQtStyle::color(HUDLook::containerFill(dark), p);
    QColor border = HUDQtStyle::color(HUDLook::containerBorder(dark), p);
    // The 1-point border lies inside the rounded shape.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius_, cornerRadius_);
    if (opaque_) {
        // Every pixel opaque, the corners included: the window's shape cuts them off.
        fill = HUDQtStyle::over(fill, p.color(QPalette::Window));
        border = HUDQtStyle::over(border, fill);
        painter.fillRect(rect(), fill);
    } else {
        painter.fillPath(path, fill);
    }
    painter.setPen(QPen(border, 1));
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
