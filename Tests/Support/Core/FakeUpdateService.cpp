#include "Support/Core/FakeUpdateService.hpp"

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

FakeUpdateService::FakeUpdateService(MainLoop& loop, const WallClock& clock)
    : loop_(loop), clock_(clock) {
    resultTemplate.latestVersion = "1.0.0";
}

UpdateCheckResult FakeUpdateService::defaultResult(const std::string& currentVersion) const {
    auto result = resultTemplate;
    result.currentVersion = unicode::trimWhiteSpace(currentVersion);
    result.isUpdateAvailable = result.latestVersion != result.currentVersion;
    result.checkedAt = clock_.now();
    return result;
}

Task<UpdateCheckResult> FakeUpdateService::checkForUpdates(std::string currentVersion) {
    checkCalls.push_back(currentVersion);
    return checkReply.answer(loop_,
                             [this, currentVersion] { return defaultResult(currentVersion); });
}

}  // namespace wayrune
