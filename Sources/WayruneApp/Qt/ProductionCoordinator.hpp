#pragma once

#include <memory>

#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

namespace wayrune {

// The coordinator on the container, the settings store (a `SettingsStoreHandle`) and the
// desktop's clipboard.
std::unique_ptr<CoordinatorHandle> makeProductionCoordinator(const AppDependencies& dependencies,
                                                             SettingsHandle& settings,
                                                             CoordinatorCallbacks callbacks);

}  // namespace wayrune
