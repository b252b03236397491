#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// Most UTF-16 units one typed-text event carries.
inline constexpr std::size_t unicodeChunkUnits = 16;

// `units` cut into consecutive chunks of at most `maxUnits` units. A chunk that is not the
// last one never ends with a high surrogate: it ends one unit earlier, so a surrogate pair
// is never split across two events. `maxUnits` below 2 is treated as 2.
std::vector<std::u16string> unicodeChunks(std::u16string_view units,
                                          std::size_t maxUnits = unicodeChunkUnits);

// Seconds after a left click within which it may explain a dialog's disappearance.
inline constexpr double recentClickWindow = 0.6;

// Whether the last left click counts as recent: it ended after the moment of interest
// (`secondsSinceMouseUp` at most `secondsSinceStart`) and at most `recentClickWindow` ago,
// and no key was pressed after it. A key age that is not a finite number of at least 0 is
// unknown and does not disqualify the click; a click age that is not a number of at least
// 0 never counts.
bool clickIsRecent(double secondsSinceMouseUp, double secondsSinceStart,
                   double secondsSinceKeyDown);

}  // namespace wayrune
