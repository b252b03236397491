#pragma once

#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

// The update service of a build without an update feed: every check fails as the
// contract says a check without a feed does, and the container reports no feed.
class UnconfiguredUpdateService final : public UpdateServiceProtocol {
public:
    Task<UpdateCheckResult> checkForUpdates(std::string currentVersion) override {
        static_cast<void>(currentVersion);
        throw WayruneError::unsupported("No update feed is configured");
        co_return UpdateCheckResult{};
    }
};

}  // namespace wayrune
