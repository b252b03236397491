#pragma once

namespace wayrune {

// Colours by role: the toolkit resolves each role for the light or dark look at paint
// time, so a description stays valid across a switch of appearance.
enum class HUDColorRole { primary, secondary, accent, blue, green, orange, white, black };

struct HUDColor {
    HUDColorRole role = HUDColorRole::primary;
    double opacity = 1.0;  // 0 is transparent

    static constexpr HUDColor clear() { return {HUDColorRole::primary, 0.0}; }
    bool operator==(const HUDColor&) const = default;
};

enum class HUDFontWeight { regular, medium, semibold, bold };

// The system font at a size in points.
struct HUDFont {
    double size = 12;
    HUDFontWeight weight = HUDFontWeight::regular;
    bool monospaced = false;
    bool operator==(const HUDFont&) const = default;
};

}  // namespace wayrune
