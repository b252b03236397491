#pragma once

#include <string>
#include <vector>

#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

namespace wayrune {

// The real parts of the running application: the system's services, the settings store
// and window, the coordinator, the update check and launch at login through an autostart
// entry (never for a program run from its build tree, nor for a sandbox build).
DelegateParts productionParts(MainLoop& loop, const std::vector<std::string>& arguments);

}  // namespace wayrune
