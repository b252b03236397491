#pragma once

#include <string>

#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/UpdateCheckResult.hpp"

namespace wayrune {

// Whether a newer release than the running one has been published. Each call is a
// complete check from scratch; nothing of one call is kept for the next. The task
// resumes its caller on the main loop; the network wait never blocks that loop. The
// argument is taken by value, so a task that is started later cannot outlive it.
class UpdateServiceProtocol {
public:
    virtual ~UpdateServiceProtocol() = default;

    // Asks the update feed about `currentVersion` (the version the application shows).
    // Fails with WayruneError: `invalidInput` for an empty version, `unsupported` when no
    // feed is configured, `network` for an HTTP status outside 200 to 299, a malformed
    // answer or an unreachable server, `timeout` when the server does not answer in time.
    virtual Task<UpdateCheckResult> checkForUpdates(std::string currentVersion) = 0;
};

}  // namespace wayrune
