#pragma once

#include <vector>

#include "FloatingHUD/Layout/HUDScreens.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

struct HUDSize {
    double width = 0;
    double height = 0;
    bool operator==(const HUDSize&) const = default;
};

// Where the bar goes beside a dialog: picks the screen, clamps the size, chooses above or
// below and keeps the bar inside the screen; and where the preview bar goes beside the
// bar. Rectangles are in the y-up screen space of dialog frames (above means larger y).
// Pure: the `OnCurrentScreens` variants only read the screens first.
struct HUDLayoutCalculator {
    static constexpr double dockingGap = 8;
    static constexpr double screenMargin = 8;
    static constexpr double minWidth = 320;
    static constexpr double maxWidth = 1060;
    static constexpr double mainBarHeight = 40;
    static constexpr double previewBarHeight = 28;
    static constexpr double previewGap = 5;

    struct Placement {
        PanelRect frame;                                                // whole points
        AppSettings::HUDEdge resolvedEdge = AppSettings::HUDEdge::top;  // top or bottom
        bool operator==(const Placement&) const = default;
    };

    // The visible frame with the largest overlap with `rect` (the first on a tie); else
    // the first one holding its centre; else the only one; else the one whose centre is
    // nearest. 0, 0, 1440 x 900 when there are none.
    static PanelRect targetVisibleFrame(const PanelRect& rect,
                                        const std::vector<PanelRect>& visibleFrames);

    // The widest the bar may be beside `panelFrame`: the target screen less its margins,
    // at most `maxWidth`, never under 200 points.
    static double widthCeiling(const PanelRect& panelFrame,
                               const std::vector<PanelRect>& visibleFrames);

    static Placement computePlacement(const PanelRect& panelFrame, HUDSize hudSize,
                                      AppSettings::HUDEdge preferredEdge,
                                      const std::vector<PanelRect>& visibleFrames);

    // Left-aligned with the main bar, below it when there is room, else above it.
    static PanelRect computePreviewPlacement(const PanelRect& mainFrame, double previewHeight,
                                             const std::vector<PanelRect>& visibleFrames);

    static Placement computePlacementOnCurrentScreens(const HUDScreens& screens,
                                                      const PanelRect& panelFrame, HUDSize hudSize,
                                                      AppSettings::HUDEdge preferredEdge);
    static PanelRect computePreviewPlacementOnCurrentScreens(const HUDScreens& screens,
                                                             const PanelRect& mainFrame,
                                                             double previewHeight);
};

}  // namespace wayrune
