#pragma once

#include <string>

#include "PanelBridge/Host/WorkspaceEventSource.hpp"

namespace wayrune {

// The production workspace. It lists the processes of "/proc" with their names and
// executables. This platform has no bundle identifiers, activation policies, frontmost
// application or workspace notifications: every process is reported with the policy
// `prohibited` (nothing here can tell an application that may show dialogs), no
// frontmost application is reported and listeners are never called.
class SystemWorkspace final : public Workspace {
public:
    // `procRoot` replaces "/proc".
    explicit SystemWorkspace(std::string procRoot = "/proc");

    std::vector<RunningApplication> runningApplications() override;
    std::optional<RunningApplication> frontmostApplication() override;
    Token addObserver(Event event, Listener listener) override;
    void removeObserver(Token token) override;

private:
    std::string procRoot;
    Token next = 1;
};

}  // namespace wayrune
