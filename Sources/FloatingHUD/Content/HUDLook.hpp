#pragma once

#include <optional>
#include <string>

#include "FloatingHUD/Content/HUDStyle.hpp"
#include "WayruneCore/FolderCandidate.hpp"

namespace wayrune {

// How the bar's chips, pills, buttons, preview and frame look in each of their states.
// The toolkit paints exactly these colours and fonts.
namespace HUDLook {

// The fill and the 0.75-point inner border of a rounded shape (no border: none).
struct ShapeLook {
    HUDColor fill;
    std::optional<HUDColor> border;
    bool operator==(const ShapeLook&) const = default;
};

inline constexpr double borderWidth = 0.75;
inline constexpr double disabledOpacity = 0.45;

ShapeLook chip(bool hovering, bool highlightedMatch);
ShapeLook pill(HUDColorRole tint, bool hovering, bool prominent);
ShapeLook iconButton(bool hovering);

std::string chipSymbol(const FolderCandidate& folder);
HUDColor chipSymbolColor(bool available, bool highlightedMatch);
HUDFont chipLabelFont(bool hovering, bool highlightedMatch);
HUDColor chipBadgeFill(bool hovering);
double opacity(bool disabled);

// Symbol and title of a pill: the tint when prominent, else the primary colour.
HUDColor pillContentColor(HUDColorRole tint, bool prominent);

HUDColor previewSymbolColor(bool isWarning);
HUDColor previewPathColor(bool isWarning);

// The border of the bar's frame, after the light or dark look.
HUDColor containerBorder(bool dark);
// The fill of the bar's frame: rounded and semi-opaque, in place of a blur.
HUDColor containerFill(bool dark);
HUDColor menuButtonHoverFill();
HUDColor separatorColor();

}  // namespace HUDLook
}  // namespace wayrune
