#pragma once

#include <string>
#include <vector>

#include "Support/Core/ScriptedReply.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"

namespace wayrune {

// An update feed a test describes in `resultTemplate` (latest version "1.0.0" unless told).
// By default a check answers with `resultTemplate` for the version asked about: its
// `currentVersion` the trimmed argument, `isUpdateAvailable` true exactly when
// `latestVersion` differs from it, `checkedAt` the clock's time. The answer can be
// scripted or held through `checkReply`. Every call is logged in `checkCalls`.
class FakeUpdateService final : public UpdateServiceProtocol {
public:
    // `loop` and `clock` must outlive the fake.
    FakeUpdateService(MainLoop& loop, const WallClock& clock);

    Task<UpdateCheckResult> checkForUpdates(std::string currentVersion) override;

    // The feed's answer the default reply is built from.
    UpdateCheckResult resultTemplate;
    ScriptedReply<UpdateCheckResult> checkReply;
    std::vector<std::string> checkCalls;

private:
    UpdateCheckResult defaultResult(const std::string& currentVersion) const;

    MainLoop& loop_;
    const WallClock& clock_;
};

}  // namespace wayrune
