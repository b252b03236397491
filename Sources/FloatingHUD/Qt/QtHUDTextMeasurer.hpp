#pragma once

#include "FloatingHUD/Content/HUDTextMeasurer.hpp"

namespace wayrune {

// Measures with the fonts the bar draws with, so the laid-out row fits what is painted.
class QtHUDTextMeasurer final : public HUDTextMeasurer {
public:
    double width(std::string_view text, const HUDFont& font) const override;
    double lineHeight(const HUDFont& font) const override;
};

}  // namespace wayrune
