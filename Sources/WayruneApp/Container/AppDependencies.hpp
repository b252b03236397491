#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "WayruneApp/Container/ServiceFactory.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"
#include "WayruneCore/Protocols/FinderWindowProviderProtocol.hpp"
#include "WayruneCore/Protocols/FloatingHUDProtocol.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"
#include "WayruneCore/Protocols/PanelBridgeProtocol.hpp"
#include "WayruneCore/Protocols/PermissionManagerProtocol.hpp"
#include "WayruneCore/Protocols/UpdateServiceProtocol.hpp"

namespace wayrune {

class Workspace;

// The one container of long-lived services, built once at launch and handed to the
// settings store and the coordinator. A plain value: copies share the same service
// objects, and nothing in it changes after construction. Every service lives as long as
// the last copy holding it; the main loop must outlive them all.
struct AppDependencies {
    // The runtime the services share, declared first so that it goes last: blocking work
    // runs on `worker`, dates come from `clock`, application activation is observed
    // through `workspace`.
    MainLoop* loop = nullptr;
    std::shared_ptr<WorkerExecutor> worker;
    std::shared_ptr<const WallClock> clock;
    std::shared_ptr<Workspace> workspace;
    // The standard user defaults (the settings, the permission request flags).
    std::shared_ptr<KeyValueStore> userDefaults;

    std::shared_ptr<MemoryEngineProtocol> memoryEngine;
    std::shared_ptr<const ContextProviderProtocol> contextProvider;
    std::shared_ptr<const FinderWindowProviderProtocol> finderWindowProvider;
    // Main-thread objects.
    std::shared_ptr<PanelBridgeProtocol> panelBridge;
    std::shared_ptr<FloatingHUDProtocol> floatingHUD;
    // Null only while no update service is built into the program.
    std::shared_ptr<UpdateServiceProtocol> updateService;
    std::shared_ptr<PermissionManagerProtocol> permissionManager;
    // The frontmost application's process (the owner of the X11 session's active window),
    // or nothing when there is none or no session.
    std::function<std::optional<std::int32_t>()> frontmostPID;
    std::string appVersion;
    // Copies what the running services take from the settings (the bridge's typing-guard
    // interval); called at launch and after every settings change.
    std::function<void(const AppSettings&)> applyRuntimeSettings;
    // The meaningful path prefix of a web address, or nothing.
    std::function<std::optional<std::string>(std::string_view url)> suggestedPathPrefix;
    bool hasUpdateFeedConfigured = false;
    // True exactly when `storageDegradedReason` is present: the memory store runs on a
    // temporary database because the real one could not be opened.
    bool isStorageDegraded = false;
    std::optional<std::string> storageDegradedReason;

    // The temporary folder of the storage safe mode, when it was entered.
    std::optional<std::filesystem::path> degradedFolder;

    // Builds every service and opens the memory database, entering the storage safe mode
    // when that fails. Does not fail: when no database at all can be opened it ends the
    // process through `factory.fatal`.
    static AppDependencies makeDefault(MainLoop& loop, const ServiceFactory& factory);
    static AppDependencies makeDefault(MainLoop& loop);

    // The memory engine on "memory.sqlite" in the data folder, or on a fresh database in a
    // new private folder when that cannot be opened; `reason` is present exactly then.
    struct MemoryEngineResult {
        std::shared_ptr<MemoryEngineProtocol> engine;
        std::optional<std::string> reason;
        std::optional<std::filesystem::path> degradedFolder;
    };
    static MemoryEngineResult makeMemoryEngineResult(const ServiceFactory& factory);
};

}  // namespace wayrune
