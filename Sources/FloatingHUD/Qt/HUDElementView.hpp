#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "FloatingHUD/Controller/HUDWindows.hpp"

class QPainter;

namespace wayrune {

// One element of the bar's row. It sits at a fractional place in the row (`exactFrame`),
// so its widget covers that place rounded outwards and it paints at the exact offset.
// It keeps its own hover flag, reports the pointer and clicks to the bar's events, and
// stays the same widget across renders while the row keeps its identifier.
class HUDElementView : public QWidget {
    Q_OBJECT
public:
    HUDElementView(QWidget* parent, HUDMainBarEvents& events);

    void setExactFrame(const QRectF& frame);
    bool isHovering() const { return hovering_; }
    // Also used to show a hovered element in a review picture.
    void setHovering(bool hovering);

protected:
    // The element's own rectangle in its widget's coordinates.
    QRectF box() const;
    virtual const HUDHover* hover() const { return nullptr; }
    virtual std::optional<HUDAction> clickAction() const { return std::nullopt; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    HUDMainBarEvents& events_;

private:
    QRectF exactFrame_;
    bool hovering_ = false;
    bool pressed_ = false;
};

// Drawing helpers shared by the elements.
namespace HUDPaint {
// Text on one line in `box`, left-aligned, shortened in the middle when it does not fit.
void text(QPainter& painter, const QRectF& box, const QString& text, const HUDFont& font,
          const QColor& color);
// A rounded rectangle with its fill and a border of `borderWidth` inside the shape.
void roundedShape(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                  const std::optional<QColor>& border, double borderWidth);
}  // namespace HUDPaint

class HUDSeparatorView final : public HUDElementView {
    Q_OBJECT
public:
    using HUDElementView::HUDElementView;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Who the dialog is for: symbol, label, Open/Save badge and the auto-jump bolt.
class ContextIdentityView final : public HUDElementView {
    Q_OBJECT
public:
    using HUDElementView::HUDElementView;
    void setIdentity(HUDContextIdentity identity);

protected:
    const HUDHover* hover() const override { return &identity_.hover; }
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;  // the bolt's tooltip

private:
    HUDContextIdentity identity_;
};

}  // namespace wayrune
