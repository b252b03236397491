#pragma once

#include <memory>

#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

namespace wayrune {

// The coordinator on the container, the settings store (a `SettingsStoreHandle`) and the
// desktop's clipboard. Kept apart from the window parts: the dialog bridge's workspace and
// the settings windows each name an `ActivationPolicy` of their own.
std::unique_ptr<CoordinatorHandle> makeProductionCoordinator(const AppDependencies& dependencies,
                                                             SettingsHandle& settings,
                                                             CoordinatorCallbacks callbacks);

}  // namespace wayrune
