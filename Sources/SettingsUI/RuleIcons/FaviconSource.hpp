#pragma once

#include <optional>
#include <string>

#include "SettingsUI/Favicons/Favicon.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// Where the rule icons get a website's favicon (`BrowserFavicons` in the application).
class FaviconSource {
public:
    virtual ~FaviconSource() = default;

    // The icon of a normalised host, or nothing; nothing also when `cancel` fires.
    // Never throws.
    virtual Task<std::optional<Favicon>> icon(std::string host, CancelToken cancel) = 0;
};

}  // namespace wayrune
