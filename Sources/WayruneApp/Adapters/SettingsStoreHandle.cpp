#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"

namespace wayrune {

SettingsDependencies SettingsStoreHandle::settingsDependencies(const AppDependencies& dependencies,
                                                               SettingsCallbacks callbacks) {
    SettingsDependencies settings;
    settings.memoryEngine = dependencies.memoryEngine.get();
    settings.updateService = dependencies.updateService.get();
    settings.permissionManager = dependencies.permissionManager.get();
    settings.appVersion = dependencies.appVersion;
    settings.isStorageDegraded = dependencies.isStorageDegraded;
    settings.storageDegradedReason = dependencies.storageDegradedReason;
    settings.onSettingsChanged = std::move(callbacks.onSettingsChanged);
    settings.onOnboardingCompleted = std::move(callbacks.onOnboardingCompleted);
    settings.onCorePermissionsReady = std::move(callbacks.onCorePermissionsReady);
    settings.onSelfDemoPanelChanged = std::move(callbacks.onSelfDemoPanelChanged);
    return settings;
}

SettingsStoreHandle::SettingsStoreHandle(const AppDependencies& dependencies,
                                         SettingsCallbacks callbacks)
    : userDefaults_(dependencies.userDefaults ? dependencies.userDefaults
                                              : std::make_shared<InMemoryKeyValueStore>()),
      clock_(dependencies.clock ? dependencies.clock : std::make_shared<SystemWallClock>()),
      worker_(dependencies.worker) {
    store_ = std::make_shared<SettingsStore>(
        settingsDependencies(dependencies, std::move(callbacks)), *userDefaults_,
        SettingsStore::Runtime{*dependencies.loop, *clock_, uuids_, systemFileSystemProbe(),
                               worker_.get()});
}

SettingsStoreHandle::~SettingsStoreHandle() = default;

}  // namespace wayrune
