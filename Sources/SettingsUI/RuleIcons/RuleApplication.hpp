#pragma once

#include <optional>
#include <string>

#include "SettingsUI/RuleIcons/ApplicationRegistry.hpp"
#include "SettingsUI/Support/LRUCache.hpp"

namespace wayrune {

// An application as the rules page shows it: its display name and its icon (an
// icon-theme name or an image path; empty for the generic application icon).
struct RuleApplication {
    std::optional<std::string> name;
    std::string icon;

    bool operator==(const RuleApplication&) const = default;
};

// Looks applications up by bundle identifier, remembering up to `cacheLimit` of them so
// the disk is read once per application while it stays cached. Applications that are not
// installed are not remembered: one installed later shows up on the next lookup. Main
// thread only.
class RuleApplicationResolver {
public:
    static constexpr std::size_t cacheLimit = 64;

    // `registry` must outlive the resolver.
    explicit RuleApplicationResolver(const ApplicationRegistry& registry);

    // The installed application with that identifier; nothing when none is installed.
    std::optional<RuleApplication> resolve(const std::string& bundleID);

private:
    const ApplicationRegistry& registry_;
    LRUCache<std::string, RuleApplication> cache_{cacheLimit};
};

}  // namespace wayrune
