#pragma once

#include <QRect>
#include <QRectF>

#include "FloatingHUD/Layout/HUDScreens.hpp"

namespace wayrune {

// Converts between Qt's screen coordinates (origin top-left, y down) and the y-up space
// of dialog frames, which the dialog bridge measures against the height of the whole
// desktop (the X11 root window). Conversion happens here only.
namespace HUDScreenSpace {
// The height the y axis is mirrored at: the bottom edge of the virtual desktop.
double referenceHeight();
QRectF toQt(const PanelRect& rect);
PanelRect fromQt(const QRectF& rect);
}  // namespace HUDScreenSpace

// The screens Qt knows, primary first, as available geometries in the y-up space.
class QtHUDScreens final : public HUDScreens {
public:
    std::vector<PanelRect> visibleFrames() const override;
    // Screens added or removed, the primary changed, or a screen's geometry changed.
    std::unique_ptr<HUDMonitorToken> observeChanges(std::function<void()> changed) override;
    // On X11, from the window manager's `_NET_FRAME_EXTENTS` of the managed window whose
    // client area `window` is.
    PanelRect decoratedFrame(const PanelRect& window) const override;
};

}  // namespace wayrune
