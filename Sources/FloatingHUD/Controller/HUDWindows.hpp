#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDMenuEntry.hpp"
#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "FloatingHUD/Content/HUDRowLayout.hpp"
#include "FloatingHUD/Model/HUDHoverPreview.hpp"
#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

// One of the bar's two frameless windows. It floats above other windows, never takes the
// keyboard focus and acts on the first click. Frames are in the y-up screen space.
class HUDWindow {
public:
    virtual ~HUDWindow() = default;

    // The frame on screen now; during a move animation, where the window is at the moment.
    virtual PanelRect frame() const = 0;
    // Moves the window, at once when `animationSeconds` is 0, else eased out over that
    // time. A frame equal to the current target does nothing.
    virtual void setFrame(const PanelRect& frame, double animationSeconds) = 0;
    virtual bool isOnScreen() const = 0;
    // Brings the window up above other windows without activating it.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual void animateAlpha(double alpha, double seconds) = 0;
};

// What the main bar's content reports: the toolkit hands over the pointer and the clicks.
class HUDMainBarEvents {
public:
    virtual ~HUDMainBarEvents() = default;
    virtual void hoverChanged(const HUDHover& hover, bool inside) = 0;
    virtual void clicked(const HUDAction& action) = 0;
    // The entries of a menu, built at the moment it opens.
    virtual std::vector<HUDMenuEntry> menuEntries(HUDMenuKind kind) = 0;
    virtual void pointerLeftBar() = 0;
};

class HUDMainBarWindow : public HUDWindow {
public:
    // Shows the row laid out as given; nothing shows an empty bar.
    virtual void render(const std::optional<HUDRowDescription>& row,
                        const HUDRowLayout& layout) = 0;
};

class HUDPreviewBarWindow : public HUDWindow {
public:
    virtual void render(const std::optional<HUDHoverPreview>& preview) = 0;
};

// Makes the windows and writes their pictures.
class HUDWindowSystem {
public:
    virtual ~HUDWindowSystem() = default;

    // The main bar lets mouse events in and reports them to `events`, which outlives it.
    virtual std::unique_ptr<HUDMainBarWindow> makeMainBar(HUDMainBarEvents& events) = 0;
    // The preview bar lets mouse events pass through to the windows below.
    virtual std::unique_ptr<HUDPreviewBarWindow> makePreviewBar() = 0;

    // Writes the main bar, and the preview bar 5 points below it when given, as one PNG
    // at `path`, replacing a file there only with a complete one. False when the windows
    // have nothing to draw or the file cannot be written.
    virtual bool writeSnapshot(HUDMainBarWindow& main, HUDPreviewBarWindow* preview,
                               const std::string& path) = 0;
};

}  // namespace wayrune
