#include "SettingsUI/RuleIcons/RuleApplication.hpp"

namespace wayrune {

RuleApplicationResolver::RuleApplicationResolver(const ApplicationRegistry& registry)
    : registry_(registry) {}

std::optional<RuleApplication> RuleApplicationResolver::resolve(const std::string& bundleID) {
    if (auto cached = cache_.get(bundleID)) {
        return cached;
    }
    std::optional<InstalledApplication> installed = registry_.application(bundleID);
    if (!installed) {
        return std::nullopt;
    }
    RuleApplication application{std::move(installed->name), std::move(installed->icon)};
    cache_.put(bundleID, application);
    return application;
}

}  // namespace wayrune
