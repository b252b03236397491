#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wayrune {
namespace {

using Edge = AppSettings::HUDEdge;

double right(const PanelRect& r) {
    return r.x + r.width;
}
double top(const PanelRect& r) {
    return r.y + r.height;
}
double midX(const PanelRect& r) {
    return r.x + r.width / 2;
}
double midY(const PanelRect& r) {
    return r.y + r.height / 2;
}

// The overlap of two rectangles, or nothing when they do not meet. Rectangles with a
// negative size are taken as their standardised form, as the screen arithmetic does.
std::optional<PanelRect> intersection(PanelRect a, PanelRect b) {
    const auto standardise = [](PanelRect& r) {
        if (r.width < 0) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.y += r.height;
            r.height = -r.height;
        }
    };
    standardise(a);
    standardise(b);
    const double x0 = std::max(a.x, b.x);
    const double y0 = std::max(a.y, b.y);
    const double x1 = std::min(right(a), right(b));
    const double y1 = std::min(top(a), top(b));
    if (x1 < x0 || y1 < y0) {
        return std::nullopt;
    }
    return PanelRect{x0, y0, x1 - x0, y1 - y0};
}

bool contains(const PanelRect& r, double x, double y) {
    return x >= r.x && x < right(r) && y >= r.y && y < top(r);
}

// Halves away from zero, as the placement promises whole points.
double whole(double value) {
    return std::round(value);
}

double clampOrigin(double desired, double low, double high) {
    return std::min(std::max(desired, low), std::max(low, high));
}

}  // namespace

PanelRect HUDLayoutCalculator::targetVisibleFrame(const PanelRect& rect,
                                                  const std::vector<PanelRect>& visibleFrames) {
    if (visibleFrames.empty()) {
        return {0, 0, 1440, 900};
    }
    const PanelRect* best = nullptr;
    double bestArea = 0;
    for (const auto& frame : visibleFrames) {
        const auto overlap = intersection(frame, rect);
        if (!overlap) {
            continue;
        }
        const double area = overlap->width * overlap->height;
        if (area > bestArea) {
            bestArea = area;
            best = &frame;
        }
    }
    if (best) {
        return *best;
    }
    const double cx = midX(rect);
    const double cy = midY(rect);
    for (const auto& frame : visibleFrames) {
        if (contains(frame, cx, cy)) {
            return frame;
        }
    }
    if (visibleFrames.size() == 1) {
        return visibleFrames.front();
    }
    const PanelRect* nearest = &visibleFrames.front();
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& frame : visibleFrames) {
        const double distance = std::hypot(midX(frame) - cx, midY(frame) - cy);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &frame;
        }
    }
    return *nearest;
}

double HUDLayoutCalculator::widthCeiling(const PanelRect& panelFrame,
                                         const std::vector<PanelRect>& visibleFrames) {
    const PanelRect v = targetVisibleFrame(panelFrame, visibleFrames);
    return std::max(std::min(v.width - 2 * screenMargin, maxWidth), 200.0);
}

HUDLayoutCalculator::Placement HUDLayoutCalculator::computePlacement(
    const PanelRect& panelFrame, HUDSize hudSize, AppSettings::HUDEdge preferredEdge,
    const std::vector<PanelRect>& visibleFrames) {
    const PanelRect& p = panelFrame;
    const PanelRect v = targetVisibleFrame(p, visibleFrames);

    const double width =
        std::min(std::max(hudSize.width, minWidth), widthCeiling(p, visibleFrames));
    const double heightCeiling = std::max(v.height - 2 * screenMargin, 36.0);
    const double height = std::min(std::max(hudSize.height, 36.0), heightCeiling);

    Edge edge = preferredEdge;
    if (edge == Edge::automatic) {
        const double roomAbove = top(v) - top(p);
        const double roomBelow = p.y - v.y;
        const double needed = height + dockingGap + screenMargin;
        if (roomAbove >= needed) {
            edge = Edge::top;
        } else if (roomBelow >= needed) {
            edge = Edge::bottom;
        } else {
            edge = roomAbove < roomBelow ? Edge::bottom : Edge::top;
        }
    }

    const double centre = p.width > 0 ? midX(p) : midX(v);
    const double desiredX = centre - width / 2;
    double desiredY = 0;
    if (!(p.height > 0)) {
        desiredY = top(v) - height - 48;
    } else if (edge == Edge::bottom) {
        desiredY = p.y - height - dockingGap;
    } else {
        desiredY = top(p) + dockingGap;
    }

    const double x = clampOrigin(desiredX, v.x + screenMargin, right(v) - width - screenMargin);
    const double y = clampOrigin(desiredY, v.y + screenMargin, top(v) - height - screenMargin);
    return {{whole(x), whole(y), whole(width), whole(height)}, edge};
}

PanelRect HUDLayoutCalculator::computePreviewPlacement(
    const PanelRect& mainFrame, double previewHeight, const std::vector<PanelRect>& visibleFrames) {
    const PanelRect& m = mainFrame;
    const PanelRect v = targetVisibleFrame(m, visibleFrames);
    const double width = m.width;
    const double below = m.y - previewHeight - previewGap;
    const double above = top(m) + previewGap;
    double y = 0;
    if (below >= v.y + 4) {
        y = below;
    } else if (above + previewHeight <= top(v) - 4) {
        y = above;
    } else {
        y = std::max(below, v.y + 4);
    }
    const double x = clampOrigin(m.x, v.x + screenMargin, right(v) - width - screenMargin);
    return {whole(x), whole(y), whole(width), whole(previewHeight)};
}

HUDLayoutCalculator::Placement HUDLayoutCalculator::computePlacementOnCurrentScreens(
    const HUDScreens& screens, const PanelRect& panelFrame, HUDSize hudSize,
    AppSettings::HUDEdge preferredEdge) {
    return computePlacement(panelFrame, hudSize, preferredEdge, screens.visibleFrames());
}

PanelRect HUDLayoutCalculator::computePreviewPlacementOnCurrentScreens(const HUDScreens& screens,
                                                                       const PanelRect& mainFrame,
                                                                       double previewHeight) {
    return computePreviewPlacement(mainFrame, previewHeight, screens.visibleFrames());
}

}  // namespace wayrune
