#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/WayruneBuildEnvironment.hpp"

namespace wayrune {

// Where the update feed lives and how long a request to it may take. Resolved once at
// start for the build environment; a changed environment takes effect at the next start.
struct ServiceConfiguration {
    static constexpr double defaultRequestTimeout = 15;
    static constexpr double minimumRequestTimeout = 1;

    // The feed address, as written; absent when nothing usable is configured (then every
    // check fails as not configured).
    std::optional<std::string> updateFeedURL;
    // Seconds a request may go without data; also the feed request's own time-out.
    double requestTimeout = defaultRequestTimeout;

    ServiceConfiguration() = default;
    // Stores the address unchanged and the time-out raised to at least one second (a
    // value that is not a number becomes one second too).
    ServiceConfiguration(std::optional<std::string> updateFeedURL, double requestTimeout);

    bool operator==(const ServiceConfiguration&) const = default;

    // Production always uses the built-in feed. Sandbox and debug builds take
    // WAYRUNE_UPDATE_FEED_URL when the variable is present at all (even empty), else the
    // information dictionary's "WayruneUpdateFeedURL" when it is text; an unusable value
    // gives the built-in sandbox feed (sandbox) or no feed (debug).
    static ServiceConfiguration resolve(WayruneBuildEnvironment mode,
                                        const nlohmann::json& infoDictionary,
                                        const Environment& environment);
    // The same for the running build.
    static ServiceConfiguration fromBundle(const AppBundle& bundle, const Environment& environment);

    // The trimmed text when it is a URL with an http or https scheme (any case) and a
    // host; nothing otherwise. The URL keeps its letter case, path, query and fragment.
    static std::optional<std::string> parseHTTPURL(const std::optional<std::string>& text);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ServiceConfiguration> {
    std::size_t operator()(const wayrune::ServiceConfiguration& configuration) const noexcept;
};
