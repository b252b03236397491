#pragma once

namespace wayrune {

// How a snapshot with the preview bar is composed, in pixels: the main bar on top, the
// preview bar 5 points below it, both at the left edge, on a transparent canvas.
struct HUDSnapshotGeometry {
    double scale = 1;
    int gapPixels = 5;
    int width = 0;
    int height = 0;
    int previewTop = 0;

    // From the pictures' pixel sizes and the main bar's width in points.
    static HUDSnapshotGeometry compose(int mainPixelWidth, int mainPixelHeight,
                                       double mainPointWidth, int previewPixelWidth,
                                       int previewPixelHeight);
};

}  // namespace wayrune
