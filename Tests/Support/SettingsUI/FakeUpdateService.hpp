#pragma once

#include <string>
#include <vector>

#include "Support/Core/ScriptedReply.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"

namespace wayrune {

// An update service a test scripts through `checkReply` (an empty result by default); every
// call's version is logged.
class FakeUpdateService final : public UpdateServiceProtocol {
public:
    explicit FakeUpdateService(MainLoop& loop) : loop_(loop) {}

    Task<UpdateCheckResult> checkForUpdates(std::string currentVersion) override {
        checkedVersions.push_back(currentVersion);
        return checkReply.answer(loop_);
    }

    ScriptedReply<UpdateCheckResult> checkReply;
    std::vector<std::string> checkedVersions;

private:
    MainLoop& loop_;
};

}  // namespace wayrune
