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
    void orderFrontWithoutActivating();

private:
    QPointer<QPropertyAnimation> moveAnimation_;
    QPointer<QPropertyAnimation> fadeAnimation_;
    QRect targetGeometry_;
};

// The bar's rounded, semi-opaque background with its 1-point border, after the light or
// dark look of the palette; reports when the pointer leaves it.
class FrostedHUDContainerView : public QWidget {
    Q_OBJECT
public:
    FrostedHUDContainerView(QWidget* parent, double cornerRadius);

Q_SIGNALS:
    void mouseExitedBounds();

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double cornerRadius_;
};

}  // namespace wayrune
