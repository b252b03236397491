#pragma once

#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"
#include "WayruneCore/Protocols/PermissionManagerProtocol.hpp"
#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"

namespace wayrune {

// The services and callbacks the settings store works with, filled by the application at
// launch. The three services are borrowed, not owned: they must outlive the store, and
// the store refuses to be built without them. The callbacks are called on the main
// thread; an empty one is skipped.
struct SettingsDependencies {
    MemoryEngineProtocol* memoryEngine = nullptr;
    UpdateServiceProtocol* updateService = nullptr;
    PermissionManagerProtocol* permissionManager = nullptr;
    // Sent with update checks and written into backups.
    std::string appVersion;
    // The memory store runs on a temporary database; every write action is refused.
    bool isStorageDegraded = false;
    std::optional<std::string> storageDegradedReason;
    // After every real change of the settings, with the new value.
    std::function<void(const AppSettings&)> onSettingsChanged;
    // Every time the onboarding is completed, also when it was completed before.
    std::function<void()> onOnboardingCompleted;
    // When a permission report first finds the core permission granted.
    std::function<void()> onCorePermissionsReady;
    // True while the onboarding's demonstration Save dialog is open, false when it closes.
    std::function<void(bool)> onSelfDemoPanelChanged;
};

}  // namespace wayrune
