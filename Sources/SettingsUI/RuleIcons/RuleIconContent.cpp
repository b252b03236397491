#include "SettingsUI/RuleIcons/RuleIconContent.hpp"

#include "SettingsUI/RuleIcons/RuleIconSource.hpp"
#include "WayruneCore/CategorySymbol.hpp"

namespace wayrune {

bool needsBackdrop(double brightness, ColorScheme scheme) {
    return scheme == ColorScheme::dark ? brightness < 0.22 : brightness > 0.8;
}

RuleIconContent ruleIconContent(const ContextKey& key, bool isSelected, ColorScheme scheme,
                                const std::optional<LoadedFavicon>& favicon,
                                RuleApplicationResolver& applications) {
    const RuleIconContent::Symbol symbol{std::string(categorySymbol(key.category)), isSelected};
    const std::optional<RuleIconSource> source = RuleIconSource::from(key);
    if (!source) {
        return symbol;
    }
    if (const auto* site = source->get<RuleIconSource::Site>()) {
        if (!favicon || favicon->host != site->host) {
            return symbol;
        }
        const bool backdrop = needsBackdrop(favicon->icon.brightness, scheme);
        return RuleIconContent::SiteIcon{favicon->icon, backdrop, backdrop ? 21.0 : 24.0};
    }
    const auto& bundleID = source->get<RuleIconSource::Application>()->bundleID;
    if (auto application = applications.resolve(bundleID)) {
        return RuleIconContent::ApplicationIcon{std::move(*application)};
    }
    return symbol;
}

}  // namespace wayrune
