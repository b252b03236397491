#include "FloatingHUD/Controller/HUDSnapshotGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"

namespace wayrune {

HUDSnapshotGeometry HUDSnapshotGeometry::compose(int mainPixelWidth, int mainPixelHeight,
                                                 double mainPointWidth, int previewPixelWidth,
                                                 int previewPixelHeight) {
    HUDSnapshotGeometry g;
    g.scale = std::max(1.0, mainPixelWidth / std::max(1.0, mainPointWidth));
    g.gapPixels = static_cast<int>(std::round(HUDLayoutCalculator::previewGap * g.scale));
    g.width = std::max(mainPixelWidth, previewPixelWidth);
    g.height = mainPixelHeight + g.gapPixels + previewPixelHeight;
    g.previewTop = mainPixelHeight + g.gapPixels;
    return g;
}

}  // namespace wayrune
