#include "Updates/ServiceConfiguration.hpp"

#include <cmath>

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

// The feed text a sandbox or debug build was pointed at: the environment variable when
// it is present at all, so that an empty one hides the information dictionary's value.
std::optional<std::string> configuredFeedText(const nlohmann::json& infoDictionary,
                                              const Environment& environment) {
    if (const auto variable = environment.find(WayruneConstants::updateFeedURLEnvironmentKey);
        variable != environment.end()) {
        return variable->second;
    }
    if (infoDictionary.is_object()) {
        if (const auto value = infoDictionary.find(WayruneConstants::updateFeedURLInfoKey);
            value != infoDictionary.end() && value->is_string()) {
            return value->get<std::string>();
        }
    }
    return std::nullopt;
}

}  // namespace

ServiceConfiguration::ServiceConfiguration(std::optional<std::string> updateFeedURL,
                                           double requestTimeout)
    : updateFeedURL(std::move(updateFeedURL)),
      requestTimeout(std::isnan(requestTimeout) || requestTimeout < minimumRequestTimeout
                         ? minimumRequestTimeout
                         : requestTimeout) {}

ServiceConfiguration ServiceConfiguration::resolve(WayruneBuildEnvironment mode,
                                                   const nlohmann::json& infoDictionary,
                                                   const Environment& environment) {
    switch (mode) {
        case WayruneBuildEnvironment::production:
            return {WayruneConstants::productionUpdateFeedURL, defaultRequestTimeout};
        case WayruneBuildEnvironment::sandbox:
            return {parseHTTPURL(configuredFeedText(infoDictionary, environment))
                        .value_or(WayruneConstants::sandboxUpdateFeedURL),
                    defaultRequestTimeout};
        case WayruneBuildEnvironment::debug:
            return {parseHTTPURL(configuredFeedText(infoDictionary, environment)),
                    defaultRequestTimeout};
    }
    return {};
}

ServiceConfiguration ServiceConfiguration::fromBundle(const AppBundle& bundle,
                                                      const Environment& environment) {
    return resolve(currentBuildEnvironment(), bundle.info, environment);
}

std::optional<std::string> ServiceConfiguration::parseHTTPURL(
    const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    auto trimmed = unicode::trimWhiteSpace(*text);
    if (trimmed.empty())
        return std::nullopt;
    const auto url = URLComponents::parse(trimmed);
    if (!url || !url->scheme)
        return std::nullopt;
    const auto scheme = unicode::lowercased(*url->scheme);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    if (!url->percentEncodedHost || url->percentEncodedHost->empty())
        return std::nullopt;
    return trimmed;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::ServiceConfiguration>::operator()(
    const wayrune::ServiceConfiguration& c) const noexcept {
    return wayrune::hashFields(c.updateFeedURL, c.requestTimeout);
}
