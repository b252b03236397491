#pragma once

#include "FloatingHUD/Content/HUDRowDescription.hpp"
#include "FloatingHUD/Content/HUDTextMeasurer.hpp"

namespace wayrune {

// Makes a row fit the widest bar the screen allows. The identity, the pills, the menus
// and the hide button always stay; the folder chips give way, first by shortening their
// labels (down to `shortestChipLabel`), then by leaving the row from the last one on.
namespace HUDRowFitting {

inline constexpr double shortestChipLabel = 44;

HUDRowDescription fit(HUDRowDescription row, double maxWidth, const HUDTextMeasurer& measurer);

}  // namespace HUDRowFitting
}  // namespace wayrune
