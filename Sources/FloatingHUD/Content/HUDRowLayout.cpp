#include "FloatingHUD/Content/HUDRowLayout.hpp"

#include <algorithm>

#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {
namespace {

using namespace HUDMetrics;

HUDBox squareSymbol() {
    return {0, 0, symbolSide, symbolSide};
}

// Lays boxes out left to right `spacing` apart, centred on one line; returns the total.
HUDBox rowOf(std::vector<HUDBox*> boxes, double spacing, double leading = 0, double vertical = 0) {
    double height = 0;
    for (auto* box : boxes) {
        height = std::max(height, box->height);
    }
    double x = leading;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0) {
            x += spacing;
        }
        boxes[i]->x = x;
        boxes[i]->y = vertical + (height - boxes[i]->height) / 2;
        x += boxes[i]->width;
    }
    return {0, 0, x + leading, height + 2 * vertical};
}

}  // namespace

std::string HUDMetrics::chipBadgeText(int shortcutIndex) {
    return PlatformWords::shortcut(shortcutIndex);
}

HUDIdentityParts identityParts(const HUDContextIdentity& identity, const HUDTextMeasurer& m) {
    HUDIdentityParts parts;
    parts.symbol = squareSymbol();
    parts.label = {0, 0, std::min(m.width(identity.label, contextLabelFont), contextLabelMaxWidth),
                   m.lineHeight(contextLabelFont)};
    std::vector<HUDBox*> boxes{&parts.symbol, &parts.label};
    if (identity.badge) {
        parts.badge = HUDBox{0, 0, m.width(identity.badge->text, actionBadgeFont) + 11,
                             m.lineHeight(actionBadgeFont) + 4};
        boxes.push_back(&*parts.badge);
    }
    if (identity.autoJumpTooltip) {
        parts.bolt = squareSymbol();
        boxes.push_back(&*parts.bolt);
    }
    parts.size = rowOf(boxes, 6);
    return parts;
}

HUDChipParts chipParts(const HUDChip& chip, const HUDTextMeasurer& m) {
    HUDChipParts parts;
    parts.symbol = squareSymbol();
    parts.label = {
        0, 0, std::min(m.width(chip.folder.displayName, chipLabelMeasureFont), chip.maxLabelWidth),
        m.lineHeight(chipLabelMeasureFont)};
    std::vector<HUDBox*> boxes{&parts.symbol, &parts.label};
    if (chip.shortcutIndex) {
        parts.badge = HUDBox{0, 0, m.width(chipBadgeText(*chip.shortcutIndex), chipBadgeFont) + 8,
                             m.lineHeight(chipBadgeFont) + 3};
        boxes.push_back(&*parts.badge);
    }
    parts.size = rowOf(boxes, 5, 8, 4.5);
    return parts;
}

HUDPillParts pillParts(const HUDPill& pill, const HUDTextMeasurer& m) {
    HUDPillParts parts;
    parts.symbol = squareSymbol();
    parts.title = {0, 0, std::min(m.width(pill.title, pillTitleFont), pillTitleMaxWidth),
                   m.lineHeight(pillTitleFont)};
    parts.size = rowOf({&parts.symbol, &parts.title}, 4, 8.5, 4.5);
    return parts;
}

HUDMenuButtonParts menuButtonParts(const HUDMenuButtonDescription& button,
                                   const HUDTextMeasurer& m) {
    HUDMenuButtonParts parts;
    parts.symbol = squareSymbol();
    const bool titled = button.title && !button.title->empty();
    double width = parts.symbol.width;
    if (titled) {
        parts.title = HUDBox{0, 0, m.width(" " + *button.title, menuButtonFont),
                             m.lineHeight(menuButtonFont)};
        width += parts.title->width + 12;
    } else {
        width += 10;
    }
    width = std::max(width, menuButtonHeight);
    // Image and title are centred together in the button.
    const double content = parts.symbol.width + (titled ? parts.title->width : 0);
    parts.symbol.x = (width - content) / 2;
    parts.symbol.y = (menuButtonHeight - parts.symbol.height) / 2;
    if (titled) {
        parts.title->x = parts.symbol.x + parts.symbol.width;
        parts.title->y = (menuButtonHeight - parts.title->height) / 2;
    }
    parts.size = {0, 0, width, menuButtonHeight};
    return parts;
}

HUDPreviewParts previewParts(const HUDHoverPreview& preview, double barWidth, double barHeight,
                             const HUDTextMeasurer& m) {
    HUDPreviewParts parts;
    parts.symbol = squareSymbol();
    parts.symbol.x = rowPadding;
    parts.symbol.y = (barHeight - parts.symbol.height) / 2;
    double right = barWidth - rowPadding;
    if (preview.trailingHint && !preview.trailingHint->empty()) {
        // The hint is never shortened: a long path gives way to it.
        const double hintWidth = m.width(*preview.trailingHint, previewHintFont);
        const double height = m.lineHeight(previewHintFont);
        parts.hint = HUDBox{right - hintWidth, (barHeight - height) / 2, hintWidth, height};
        right = parts.hint->x - 7;
    }
    const double pathX = parts.symbol.x + parts.symbol.width + 7;
    const double height = m.lineHeight(previewPathFont);
    parts.path = {pathX, (barHeight - height) / 2, std::max(0.0, right - pathX), height};
    if (parts.hint) {
        // Content is left-aligned: the hint follows the path when the path is short.
        const double pathWidth =
            std::min(parts.path.width, m.width(preview.pathText, previewPathFont));
        parts.path.width = pathWidth;
        parts.hint->x = std::min(parts.hint->x, pathX + pathWidth + 7);
    }
    return parts;
}

HUDRowLayout HUDRowLayout::compute(const HUDRowDescription& row, const HUDTextMeasurer& m) {
    HUDRowLayout layout;
    double x = rowPadding;
    bool first = true;
    int separators = 0;
    const auto place = [&](const std::string& id, double width, double height, double spacing) {
        if (!first) {
            x += spacing;
        }
        first = false;
        layout.frames.push_back({id, {x, (rowHeight - height) / 2, width, height}});
        x += width;
    };
    const auto separator = [&] {
        place("separator:" + std::to_string(separators++), HUDMetrics::separator.width,
              HUDMetrics::separator.height, rowSpacing);
    };
    // A group's first element keeps the row's spacing, the others the group's own.
    const auto group = [&](double spacing) {
        bool firstInGroup = true;
        return [&, spacing, firstInGroup](const std::string& id, HUDBox size) mutable {
            place(id, size.width, size.height, firstInGroup ? rowSpacing : spacing);
            firstInGroup = false;
        };
    };

    const auto identity = identityParts(row.identity, m).size;
    place("context", identity.width, identity.height, rowSpacing);
    separator();
    if (!row.pills.empty() || !row.chips.empty()) {
        auto strip = group(stripSpacing);
        for (const auto& pill : row.pills) {
            strip(pill.id, pillParts(pill, m).size);
        }
        for (const auto& chip : row.chips) {
            strip(chip.id, chipParts(chip, m).size);
        }
    }
    if (!row.quickMenus.empty()) {
        separator();
        auto menus = group(quickMenuSpacing);
        for (const auto& menu : row.quickMenus) {
            menus(menu.id, menuButtonParts(menu, m).size);
        }
    }
    separator();
    auto trailing = group(trailingSpacing);
    trailing(row.ruleMenu.id, menuButtonParts(row.ruleMenu, m).size);
    trailing(row.hideButton.id, {0, 0, iconButtonSide, iconButtonSide});
    layout.width = x + rowPadding;
    return layout;
}

const HUDBox* HUDRowLayout::frame(const std::string& id) const {
    const auto it = std::find_if(frames.begin(), frames.end(),
                                 [&](const Frame& frame) { return frame.id == id; });
    return it == frames.end() ? nullptr : &it->box;
}

}  // namespace wayrune
