#include "Support/Core/FakePermissionManager.hpp"

namespace wayrune {

FakePermissionManager::FakePermissionManager(MainLoop& loop, const WallClock& clock)
    : loop_(loop), clock_(clock) {
    for (auto [kind, name] : EnumCases<PermissionKind>::cases) {
        static_cast<void>(name);
        states[kind] = PermissionGrantState::granted;
    }
}

PermissionReport FakePermissionManager::currentReport() const {
    return PermissionReport{states, automationTargets, clock_.now(), accessibilityRequirements};
}

Task<PermissionGrantState> FakePermissionManager::state(PermissionKind kind) {
    stateCalls.push_back(kind);
    return stateReply.answer(loop_, [this, kind] { return states[kind]; });
}

Task<PermissionReport> FakePermissionManager::report(AppSettings settings) {
    reportCalls.push_back(std::move(settings));
    return reportReply.answer(loop_, [this] { return currentReport(); });
}

Task<PermissionGrantState> FakePermissionManager::request(PermissionKind kind) {
    requestCalls.push_back(kind);
    return requestReply.answer(loop_, [this, kind] {
        if (auto granted = grantOnRequest.find(kind); granted != grantOnRequest.end()) {
            states[kind] = granted->second;
        }
        return states[kind];
    });
}

Task<void> FakePermissionManager::openSystemSettings(PermissionKind kind) {
    openSettingsCalls.push_back(kind);
    return openSettingsReply.answer(loop_);
}

}  // namespace wayrune
