#pragma once

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

// A frameless top-level window that floats above other windows and never takes the
// keyboard focus or activates, so the dialog's application stays in front; it acts on
// the first click. The preview bar lets mouse events through to the windows below.
class FloatingHUDPanel : public QWidget {
    Q_OBJECT
public:
    FloatingHUDPanel(const QSize& initialSize, bool ignoresMouseEvents);

    PanelRect hudFrame() const;
    void setHUDFrame(const PanelRect& frame, double animationSeconds);
    void setHUDAlpha(double alpha);
    void animateHUDAlpha(double alpha, double seconds);
    // Brings the panel up; first it follows whether windows are composited now.
    void orderFrontWithoutActivating();

    // The corner radius of the panel's rounded shape.
    void setShapeRadius(double radius);
    // Without a compositor alpha means nothing on screen: the panel is cut to its rounded
    // shape and its background painted opaque, so no corner shows black.
    void setComposited(bool composited);
    bool isComposited() const { return composited_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShape();

    QPointer<QPropertyAnimation> moveAnimation_;
    QPointer<QPropertyAnimation> fadeAnimation_;
    QRect targetGeometry_;
    double shapeRadius_ = 0;
    bool composited_ = true;
};

// The bar's rounded, semi-opaque background with its 1-point border, after the light or
// dark look of the palette; opaque, with the colours it would show over the window
// colour, when windows are not composited. Reports when the pointer leaves it.
class FrostedHUDContainerView : public QWidget {
    Q_OBJECT
public:
    FrostedHUDContainerView(QWidget* parent, double cornerRadius);

    double cornerRadius() const { return cornerRadius_; }
    void setOpaque(bool opaque);

Q_SIGNALS:
    void mouseExitedBounds();

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double cornerRadius_;
    bool opaque_ = false;
};

}  // namespace wayrune
