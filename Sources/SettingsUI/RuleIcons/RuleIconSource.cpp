#include "SettingsUI/RuleIcons/RuleIconSource.hpp"

#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

std::optional<RuleIconSource> RuleIconSource::from(const ContextKey& key) {
    if (key.sourceType == ContextSourceType::urlPathPrefix ||
        key.sourceType == ContextSourceType::domain) {
        std::optional<std::string> host = PathUtilities::normalizedHost(key.value);
        if (!host) {
            return std::nullopt;
        }
        return site(std::move(*host));
    }
    std::string bundleID = key.scope;
    if (key.isGroup()) {
        bundleID.resize(bundleID.size() - ContextKey::groupSuffix.size());
    }
    if (bundleID.empty()) {
        return std::nullopt;
    }
    return application(std::move(bundleID));
}

}  // namespace wayrune
