#include "FloatingHUD/Content/HUDRowFitting.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "FloatingHUD/Content/HUDRowLayout.hpp"

namespace wayrune {
namespace {

using HUDMetrics::chipLabelMeasureFont;

// The label widths of the chips as they are drawn now (capped by their maximum).
std::vector<double> labelWidths(const HUDRowDescription& row, const HUDTextMeasurer& m) {
    std::vector<double> widths;
    for (const auto& chip : row.chips) {
        widths.push_back(
            std::min(m.width(chip.folder.displayName, chipLabelMeasureFont), chip.maxLabelWidth));
    }
    return widths;
}

// What capping every label at `cap` takes off the row.
double saving(const std::vector<double>& widths, double cap) {
    double total = 0;
    for (const double width : widths) {
        total += std::max(0.0, width - cap);
    }
    return total;
}

// Caps the chips' labels at one common width, the largest that saves `excess`, never
// below the shortest label; longer labels shorten first, short ones keep their width.
void shortenLabels(HUDRowDescription& row, double excess, const HUDTextMeasurer& m) {
    const auto widths = labelWidths(row, m);
    if (widths.empty()) {
        return;
    }
    double low = HUDRowFitting::shortestChipLabel;
    double high = *std::max_element(widths.begin(), widths.end());
    if (high <= low) {
        return;
    }
    if (saving(widths, low) <= excess) {
        high = low;
    } else {
        for (int i = 0; i < 40; ++i) {
            const double middle = (low + high) / 2;
            (saving(widths, middle) >= excess ? low : high) = middle;
        }
        high = std::floor(low);  // whole points, on the side that saves enough
    }
    for (auto& chip : row.chips) {
        chip.maxLabelWidth = std::min(chip.maxLabelWidth, std::max(high, 0.0));
    }
}

}  // namespace

HUDRowDescription HUDRowFitting::fit(HUDRowDescription row, double maxWidth,
                                     const HUDTextMeasurer& m) {
    if (!(maxWidth > 0)) {
        return row;
    }
    const auto original = row.chips;
    for (;;) {
        const double width = HUDRowLayout::compute(row, m).width;
        if (width <= maxWidth || row.chips.empty()) {
            return row;
        }
        shortenLabels(row, width - maxWidth, m);
        if (HUDRowLayout::compute(row, m).width <= maxWidth) {
            return row;
        }
        // Still too wide with every label at its shortest: one chip fewer, the others
        // at their full width again.
        row.chips.assign(original.begin(),
                         original.begin() + static_cast<std::ptrdiff_t>(row.chips.size() - 1));
    }
}

}  // namespace wayrune
