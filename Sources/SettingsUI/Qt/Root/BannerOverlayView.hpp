#pragma once

#include <functional>
#include <optional>

#include <QPropertyAnimation>
#include <QWidget>

#include "SettingsUI/Root/SettingsRootModel.hpp"

namespace wayrune {

// The status banner floating over the bottom of the page: the style's symbol in its tint,
// the message (two lines at most), and a close button, on a translucent rounded panel
// with a tinted outline and a soft shadow. It enters and leaves by sliding in from the
// bottom edge while fading, in 0.18 s.
class BannerOverlayView final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal presence READ presence WRITE setPresence)

public:
    static constexpr int sideInset = 20;
    static constexpr int bottomInset = 16;
    static constexpr int horizontalPadding = 14;
    static constexpr int verticalPadding = 10;
    static constexpr int spacing = 10;
    static constexpr int maximumWidth = 620;
    static constexpr int symbolSize = 16;
    static constexpr int closeSize = 12;
    static constexpr int animationMilliseconds = 180;
    static constexpr int shadowRadius = 10;
    static constexpr int shadowOffset = 4;

    explicit BannerOverlayView(QWidget* parent);

    // Shows `banner` (animated in when none was shown) or animates the shown one out.
    void present(const std::optional<BannerPresentation>& banner);
    const std::optional<BannerPresentation>& banner() const { return banner_; }
    // Called when the close button is clicked.
    std::function<void()> onClose;

    // Lays the banner out at the bottom of the parent's area.
    void placeInParent();
    // In the banner's own coordinates.
    QRect closeButtonRect() const;
    // The message as drawn: cut after the second line.
    QString displayedMessage() const;

    // Ends a running enter or leave animation at once (for snapshots).
    void settle();

    qreal presence() const { return presence_; }
    void setPresence(qreal presence);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect panelRect() const;
    QRect messageRect() const;
    int panelHeight(int width) const;

    std::optional<BannerPresentation> banner_;
    std::optional<BannerPresentation> leaving_;  // drawn while animating out
    qreal presence_ = 0;
    QPropertyAnimation animation_;
};

}  // namespace wayrune
