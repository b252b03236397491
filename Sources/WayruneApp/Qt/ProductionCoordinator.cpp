#include "WayruneApp/Qt/ProductionCoordinator.hpp"

#include "WayruneApp/Adapters/CoordinatorHandleAdapter.hpp"
#include "WayruneApp/Qt/QtGeneralPasteboard.hpp"

namespace wayrune {

std::unique_ptr<CoordinatorHandle> makeProductionCoordinator(const AppDependencies& dependencies,
                                                             SettingsHandle& settings,
                                                             CoordinatorCallbacks callbacks) {
    // The clipboard of the compatibility report; one for the process.
    static QtGeneralPasteboard pasteboard;
    auto& store = dynamic_cast<SettingsStoreHandle&>(settings);
    return std::make_unique<CoordinatorHandleAdapter>(dependencies, store, pasteboard,
                                                      std::move(callbacks));
}

}  // namespace wayrune
