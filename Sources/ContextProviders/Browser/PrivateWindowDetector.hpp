#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContextProviders/Support/AXNode.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

// Tells private and incognito browser windows by their title (in many interface
// languages), by the mode a browser reports, or by their Accessibility tree. A false
// answer only means that no marker was seen.
struct PrivateWindowDetector {
    static const std::array<std::string_view, 121> titleMarkers;
    static const std::array<std::string_view, 72> axMarkers;

    static bool titleLooksPrivate(const std::optional<std::string>& title);
    // A mode other than "normal" is private; a silent mode (empty or "missing value") is
    // private only for a caller that expects every normal window to say "normal".
    static bool modeLooksPrivate(const std::optional<std::string>& mode, bool requireNormal);
    // By the window's title, its own metadata, its text fields' labels and the contents
    // of its toolbars; web content is never read. The walk ends early on `cancel`.
    static bool axWindowLooksPrivate(const AXNodePtr& window, const CancelToken& cancel = {});

    static bool metadataMatchesPrivate(const std::vector<std::optional<std::string>>& texts);
    static bool nodeLooksPrivate(const AXNode& node);
};

}  // namespace wayrune
