#pragma once

#include <optional>

#include "FloatingHUD/Model/HUDHoverPreview.hpp"
#include "WayruneCore/Concurrency/Signal.hpp"

namespace wayrune {

// What the preview bar shows. Main thread only; every assignment redraws.
class HUDHoverPreviewModel {
public:
    Published<std::optional<HUDHoverPreview>> preview;
};

}  // namespace wayrune
