#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "FloatingHUD/Content/HUDTextMeasurer.hpp"

namespace wayrune {

// A rectangle inside the bar, in points, y growing downwards from the bar's top-left.
struct HUDBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const HUDBox&) const = default;
};

// The fonts and sizes of the row's parts.
namespace HUDMetrics {
inline constexpr double rowHeight = 40;
inline constexpr double rowPadding = 12;
inline constexpr double rowSpacing = 8;
inline constexpr double stripSpacing = 6;
inline constexpr double quickMenuSpacing = 4;
inline constexpr double trailingSpacing = 2;
inline constexpr double contextLabelMaxWidth = 170;
inline constexpr double pillTitleMaxWidth = 160;
inline constexpr double menuButtonHeight = 24;
inline constexpr double iconButtonSide = 24;
inline constexpr HUDBox separator{0, 0, 1, 15};

inline constexpr HUDFont contextLabelFont{12.5, HUDFontWeight::semibold};
inline constexpr HUDFont actionBadgeFont{10, HUDFontWeight::semibold};
// Chips are measured in their widest weight, so hovering never changes the bar's width.
inline constexpr HUDFont chipLabelMeasureFont{12, HUDFontWeight::semibold};
inline constexpr HUDFont chipBadgeFont{9.5, HUDFontWeight::medium, true};
inline constexpr HUDFont pillTitleFont{11.5, HUDFontWeight::semibold};
inline constexpr HUDFont menuButtonFont{11.5, HUDFontWeight::medium};
inline constexpr HUDFont previewPathFont{11.5, HUDFontWeight::regular, true};
inline constexpr HUDFont previewHintFont{10.5, HUDFontWeight::medium};

// Symbols are theme icons drawn at the size the themes draw them for, 16 pixels at
// scale 1, so they stay crisp instead of being resampled to the text's size.
inline constexpr double symbolSide = 16;
std::string chipBadgeText(int shortcutIndex);  // "Alt+Super+1": the keys grabbed
}  // namespace HUDMetrics

// Where each part of an element goes, relative to the element's own top-left.
struct HUDIdentityParts {
    HUDBox size, symbol, label;
    std::optional<HUDBox> badge, bolt;
};
struct HUDChipParts {
    HUDBox size, symbol, label;
    std::optional<HUDBox> badge;
};
struct HUDPillParts {
    HUDBox size, symbol, title;
};
struct HUDMenuButtonParts {
    HUDBox size, symbol;
    std::optional<HUDBox> title;
};
struct HUDPreviewParts {
    HUDBox symbol, path;
    std::optional<HUDBox> hint;
};

HUDIdentityParts identityParts(const HUDContextIdentity& identity, const HUDTextMeasurer& m);
HUDChipParts chipParts(const HUDChip& chip, const HUDTextMeasurer& m);
HUDPillParts pillParts(const HUDPill& pill, const HUDTextMeasurer& m);
HUDMenuButtonParts menuButtonParts(const HUDMenuButtonDescription& button,
                                   const HUDTextMeasurer& m);
// The preview bar's content in a bar of the given size; the path takes what is left.
HUDPreviewParts previewParts(const HUDHoverPreview& preview, double barWidth, double barHeight,
                             const HUDTextMeasurer& m);

// The row laid out: every element's frame by identifier (separators are "separator:N"),
// and the width the row asks for (never squeezed: the bar is sized from it).
struct HUDRowLayout {
    struct Frame {
        std::string id;
        HUDBox box;
        bool operator==(const Frame&) const = default;
    };
    double width = 0;
    double height = HUDMetrics::rowHeight;
    std::vector<Frame> frames;

    static HUDRowLayout compute(const HUDRowDescription& row, const HUDTextMeasurer& measurer);
    const HUDBox* frame(const std::string& id) const;
};

}  // namespace wayrune
