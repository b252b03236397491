#pragma once

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Permissions.hpp"

namespace wayrune {

// Permission checks and requests. Not bound to a thread; every operation is a task that
// resumes its caller on the main loop. None fails: what cannot be told is a grant state
// (`unknown`), never an exception. Arguments are taken by value, so a task that is
// started later cannot outlive them.
class PermissionManagerProtocol {
public:
    virtual ~PermissionManagerProtocol() = default;

    // The current state of `kind`, without asking the user.
    virtual Task<PermissionGrantState> state(PermissionKind kind) = 0;

    // Every permission at once, without asking the user; the settings decide which are
    // needed.
    virtual Task<PermissionReport> report(AppSettings settings) = 0;

    // Asks the user for `kind` where the system can; the state afterwards.
    virtual Task<PermissionGrantState> request(PermissionKind kind) = 0;

    // Opens the system settings pane of `kind`.
    virtual Task<void> openSystemSettings(PermissionKind kind) = 0;
};

}  // namespace wayrune
