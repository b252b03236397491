#pragma once

#include <string_view>

#include "FloatingHUD/Content/HUDStyle.hpp"

namespace wayrune {

// Measures text as the toolkit will draw it, in points, so the row can be laid out
// without a window.
class HUDTextMeasurer {
public:
    virtual ~HUDTextMeasurer() = default;

    // The advance width of `text` (UTF-8) on one line.
    virtual double width(std::string_view text, const HUDFont& font) const = 0;
    // The height of one line.
    virtual double lineHeight(const HUDFont& font) const = 0;
};

}  // namespace wayrune
