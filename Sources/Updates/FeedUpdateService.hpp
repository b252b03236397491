#pragma once

#include <optional>
#include <string>

#include "Updates/HTTPTransport.hpp"
#include "Updates/ServiceConfiguration.hpp"
#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"

namespace wayrune {

// Checks for updates by asking the configured update feed: one GET of a small JSON
// document, validated here, with availability decided by comparing versions locally. It
// keeps no result and no record of earlier checks; two checks started close together
// each send their own request.
class FeedUpdateService final : public UpdateServiceProtocol {
public:
    // `transport`, `clock` and `bundle` must outlive the service. The bundle's
    // "CFBundleShortVersionString" goes into the User-Agent, read afresh at each check.
    FeedUpdateService(HTTPTransport& transport, ServiceConfiguration configuration,
                      const WallClock& clock, const AppBundle& bundle = AppBundle::main());

    Task<UpdateCheckResult> checkForUpdates(std::string currentVersion) override;

    // The feed address with its "currentVersion" query items replaced by one carrying
    // `version`. Throws WayruneError: `unsupported` when no feed is configured,
    // `invalidInput` when the address cannot be rebuilt.
    std::string makeUpdateEndpointURL(const std::string& version) const;

    // An http(s) URL accepted as a download link: https anywhere, http only on
    // "localhost" or "127.0.0.1"; the trimmed text as written, else nothing.
    static std::optional<std::string> parseSecureDownloadURL(
        const std::optional<std::string>& text);
    // The digest trimmed and lower-cased when it is 64 hexadecimal digits, else nothing.
    static std::optional<std::string> normalizeSHA256(const std::optional<std::string>& text);

private:
    HTTPRequest makeRequest(const std::string& version) const;
    UpdateCheckResult makeResult(const std::string& currentVersion,
                                 const HTTPResponse& response) const;

    HTTPTransport& transport_;
    ServiceConfiguration configuration_;
    const WallClock& clock_;
    const AppBundle& bundle_;
};

}  // namespace wayrune
