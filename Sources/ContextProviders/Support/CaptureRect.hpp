#pragma once

#include <algorithm>

namespace wayrune {

// A rectangle of doubles with the origin at the top left and y growing downwards: the
// frames that Accessibility reports (screen points) and the boxes of recognised text
// (normalised to the recognised image).
struct CaptureRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    double area() const { return width * height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    // The common part of two rectangles; empty (all zero) when they do not overlap.
    CaptureRect intersection(const CaptureRect& other) const {
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::min(maxY(), other.maxY());
        if (!(right > left) || !(bottom > top))
            return {};
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const CaptureRect&) const = default;
};

}  // namespace wayrune
