#pragma once

#include <map>
#include <vector>

#include "Support/Core/ScriptedReply.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Protocols/PermissionManagerProtocol.hpp"

namespace wayrune {

// Permissions a test sets in `states` (every kind `granted` unless told otherwise). By
// default `state` answers from `states`, `report` builds a report of `states` and
// `automationTargets` (dated by the clock), and `request` moves the kind to its
// `grantOnRequest` state (unchanged when none) and answers the new state. Each answer can
// be scripted or held through its `ScriptedReply`. Every call is logged.
class FakePermissionManager final : public PermissionManagerProtocol {
public:
    // `loop` and `clock` must outlive the fake.
    FakePermissionManager(MainLoop& loop, const WallClock& clock);

    Task<PermissionGrantState> state(PermissionKind kind) override;
    Task<PermissionReport> report(AppSettings settings) override;
    Task<PermissionGrantState> request(PermissionKind kind) override;
    Task<void> openSystemSettings(PermissionKind kind) override;

    std::map<PermissionKind, PermissionGrantState> states;
    std::map<std::string, PermissionGrantState> automationTargets;
    // What the session lacks, as the report names it.
    std::string accessibilityRequirements;
    std::map<PermissionKind, PermissionGrantState> grantOnRequest;

    ScriptedReply<PermissionGrantState> stateReply;
    ScriptedReply<PermissionReport> reportReply;
    ScriptedReply<PermissionGrantState> requestReply;
    ScriptedReply<void> openSettingsReply;

    std::vector<PermissionKind> stateCalls;
    std::vector<AppSettings> reportCalls;
    std::vector<PermissionKind> requestCalls;
    std::vector<PermissionKind> openSettingsCalls;

    PermissionReport currentReport() const;

private:
    MainLoop& loop_;
    const WallClock& clock_;
};

}  // namespace wayrune
