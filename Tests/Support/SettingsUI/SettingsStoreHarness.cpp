#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {

SettingsStoreHarness::SettingsStoreHarness() {
    WayruneL10n::shared().setLanguage(AppLanguage::english);
}

SettingsStoreHarness::~SettingsStoreHarness() {
    store.reset();
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

SettingsDependencies SettingsStoreHarness::dependencies() {
    SettingsDependencies result;
    result.memoryEngine = &memory;
    result.updateService = &updates;
    result.permissionManager = &permissions;
    result.appVersion = appVersion;
    result.isStorageDegraded = storageDegraded;
    if (storageDegraded) {
        result.storageDegradedReason = "the primary database could not be opened";
    }
    result.onSettingsChanged = [this](const AppSettings& s) { settingsChanges.push_back(s); };
    result.onOnboardingCompleted = [this] { ++onboardingCompletions; };
    result.onCorePermissionsReady = [this] { ++corePermissionReadyCalls; };
    result.onSelfDemoPanelChanged = [this](bool active) { selfDemoChanges.push_back(active); };
    return result;
}

SettingsStore& SettingsStoreHarness::makeStore() {
    return makeStore(dependencies());
}

SettingsStore& SettingsStoreHarness::makeStore(SettingsDependencies custom) {
    store = std::make_unique<SettingsStore>(
        std::move(custom), defaults,
        SettingsStore::Runtime{loop, clock, uuids, systemFileSystemProbe(), worker});
    return *store;
}

}  // namespace wayrune
