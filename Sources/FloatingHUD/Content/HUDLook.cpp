#include "FloatingHUD/Content/HUDLook.hpp"

namespace wayrune::HUDLook {

ShapeLook chip(bool hovering, bool highlightedMatch) {
    if (hovering) {
        return {{HUDColorRole::accent, 0.16}, HUDColor{HUDColorRole::accent, 0.45}};
    }
    if (highlightedMatch) {
        return {{HUDColorRole::accent, 0.08}, HUDColor{HUDColorRole::accent, 0.25}};
    }
    return {{HUDColorRole::primary, 0.045}, HUDColor{HUDColorRole::primary, 0.08}};
}

ShapeLook pill(HUDColorRole tint, bool hovering, bool prominent) {
    if (hovering) {
        return {{tint, 0.24}, HUDColor{tint, 0.48}};
    }
    if (prominent) {
        return {{tint, 0.15}, HUDColor{tint, 0.25}};
    }
    return {{tint, 0.08}, HUDColor{tint, 0.25}};
}

ShapeLook iconButton(bool hovering) {
    return {hovering ? HUDColor{HUDColorRole::primary, 0.11} : HUDColor::clear(), std::nullopt};
}

std::string chipSymbol(const FolderCandidate& folder) {
    return folder.isAvailable ? "folder.fill" : "exclamationmark.triangle.fill";
}

HUDColor chipSymbolColor(bool available, bool highlightedMatch) {
    if (!available) {
        return {HUDColorRole::orange, 1};
    }
    return highlightedMatch ? HUDColor{HUDColorRole::accent, 1}
                            : HUDColor{HUDColorRole::blue, 0.85};
}

HUDFont chipLabelFont(bool hovering, bool highlightedMatch) {
    return {12, hovering || highlightedMatch ? HUDFontWeight::semibold : HUDFontWeight::medium};
}

HUDColor chipBadgeFill(bool hovering) {
    return {HUDColorRole::primary, hovering ? 0.12 : 0.06};
}

double opacity(bool disabled) {
    return disabled ? disabledOpacity : 1.0;
}

HUDColor pillContentColor(HUDColorRole tint, bool prominent) {
    return prominent ? HUDColor{tint, 1} : HUDColor{HUDColorRole::primary, 1};
}

HUDColor previewSymbolColor(bool isWarning) {
    return isWarning ? HUDColor{HUDColorRole::orange, 1} : HUDColor{HUDColorRole::secondary, 1};
}

HUDColor previewPathColor(bool isWarning) {
    return isWarning ? HUDColor{HUDColorRole::orange, 1} : HUDColor{HUDColorRole::primary, 0.9};
}

HUDColor containerBorder(bool dark) {
    return dark ? HUDColor{HUDColorRole::white, 0.16} : HUDColor{HUDColorRole::black, 0.12};
}

HUDColor containerFill(bool dark) {
    return dark ? HUDColor{HUDColorRole::black, 0.78} : HUDColor{HUDColorRole::white, 0.90};
}

HUDColor menuButtonHoverFill() {
    return {HUDColorRole::primary, 0.1};
}

HUDColor separatorColor() {
    return {HUDColorRole::primary, 0.14};
}

}  // namespace wayrune::HUDLook
