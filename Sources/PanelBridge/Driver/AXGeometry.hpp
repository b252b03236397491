#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// Geometry in the Accessibility interface's own space: origin at the top-left corner of
// the main display, y growing downward. Screen frames that the bridge reports
// (`PanelRect`, origin bottom-left) are a different type on purpose, so the two spaces
// cannot be mixed without an explicit conversion.
struct AXPoint {
    double x = 0;
    double y = 0;
    bool operator==(const AXPoint&) const = default;
};

struct AXSize {
    double width = 0;
    double height = 0;
    bool operator==(const AXSize&) const = default;
};

struct AXRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    AXRect() = default;
    AXRect(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}
    AXRect(AXPoint origin, AXSize size)
        : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    // True for a rectangle without area (zero or negative width or height).
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Edges included, as a click on the border of a button still lands on it.
    bool contains(AXPoint p) const {
        return !isEmpty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const AXRect&) const = default;
};

// A text range in UTF-16 units, as the Accessibility interface counts.
struct AXRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    bool operator==(const AXRange&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::AXRect> {
    std::size_t operator()(const wayrune::AXRect& r) const noexcept {
        return wayrune::hashFields(r.x, r.y, r.width, r.height);
    }
};
