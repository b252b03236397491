#include "WayruneApp/Adapters/CoordinatorHandleAdapter.hpp"

#include "WayruneApp/Logging/AppLog.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

CoordinatorHandleAdapter::CoordinatorHandleAdapter(const AppDependencies& dependencies,
                                                   SettingsStoreHandle& store,
                                                   GeneralPasteboard& clipboard,
                                                   CoordinatorCallbacks callbacks)
    : worker_(dependencies.worker),
      clock_(dependencies.clock),
      workspace_(dependencies.workspace),
      coordinatorWorkspace_(*workspace_) {
    CoordinatorRuntime runtime{
        .loop = *dependencies.loop,
        .worker = *worker_,
        .clock = *clock_,
        .uuids = uuids_,
        .workspace = coordinatorWorkspace_,
        .clipboard = clipboard,
        .probe = systemFileSystemProbe(),
        .bundle = AppBundle::main(),
        // Only called while verbose logging is on.
        .debugLog =
            [](const std::string& line) {
                AppLog::debug("coordinator", true, [&line] { return line; });
            },
        .prepareOCR = {},
    };
    auto openSection = [open =
                            std::move(callbacks.onOpenSettingsSection)](SettingsSection section) {
        if (open)
            open(std::string(toText(section)));
    };
    coordinator_ =
        WayruneCoordinator::create(dependencies, store.sharedStore(), runtime,
                                   std::move(callbacks.onOpenSettings), std::move(openSection));
}

CoordinatorHandleAdapter::~CoordinatorHandleAdapter() {
    // Termination stops it first; this covers a delegate that goes without terminating.
    if (!stopped_)
        coordinator_->stop();
}

}  // namespace wayrune
