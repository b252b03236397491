#include "PanelBridge/SyntheticInput.hpp"

#include <algorithm>
#include <cmath>

namespace wayrune {

namespace {
bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
}  // namespace

std::vector<std::u16string> unicodeChunks(std::u16string_view units, std::size_t maxUnits) {
    maxUnits = std::max<std::size_t>(maxUnits, 2);
    std::vector<std::u16string> chunks;
    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t length = std::min(maxUnits, units.size() - start);
        const bool last = start + length == units.size();
        if (!last && isHighSurrogate(units[start + length - 1]))
            --length;
        chunks.emplace_back(units.substr(start, length));
        start += length;
    }
    return chunks;
}

bool clickIsRecent(double secondsSinceMouseUp, double secondsSinceStart,
                   double secondsSinceKeyDown) {
    const double b = secondsSinceMouseUp;
    if (std::isnan(b) || b < 0)
        return false;
    if (!(b <= secondsSinceStart) || !(b <= recentClickWindow))
        return false;
    const double k = secondsSinceKeyDown;
    if (std::isfinite(k) && k >= 0)
        return k > b;
    return std::isfinite(b);
}

}  // namespace wayrune
