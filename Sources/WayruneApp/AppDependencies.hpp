#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Protocols/ContextProviderProtocol.hpp"
#include "WayruneCore/Protocols/FinderWindowProviderProtocol.hpp"
#include "WayruneCore/Protocols/FloatingHUDProtocol.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"
#include "WayruneCore/Protocols/PanelBridgeProtocol.hpp"
#include "WayruneCore/Protocols/PermissionManagerProtocol.hpp"

namespace wayrune {

// The long-lived services the application builds once at launch and hands to the
// coordinator (and, in part, to the settings store). A plain value: copies share the same
// service objects, and the coordinator keeps its own copy, so the services stay alive for
// as long as the coordinator or one of its tasks needs them.
struct AppDependencies {
    std::shared_ptr<MemoryEngineProtocol> memoryEngine;
    std::shared_ptr<ContextProviderProtocol> contextProvider;
    std::shared_ptr<FinderWindowProviderProtocol> finderWindowProvider;
    // Main-thread objects.
    std::shared_ptr<PanelBridgeProtocol> panelBridge;
    std::shared_ptr<FloatingHUDProtocol> floatingHUD;
    std::shared_ptr<PermissionManagerProtocol> permissionManager;
    // The process identifier of the frontmost application; nothing when none is known.
    // Main thread.
    std::function<std::optional<std::int32_t>()> frontmostPID;
    std::string appVersion = "0.0.1";
    // Hands the settings to the running services that keep a copy (the bridge's
    // typing-guard interval). Main thread.
    std::function<void(const AppSettings&)> applyRuntimeSettings;
    // The meaningful path prefix of a web address (host and first segments), or nothing.
    std::function<std::optional<std::string>(std::string_view url)> suggestedPathPrefix;
    bool hasUpdateFeedConfigured = false;
    // The memory store runs on a throw-away database: nothing may be learned or changed.
    bool isStorageDegraded = false;
    // Why the real database could not be opened; present exactly in safe mode.
    std::optional<std::string> storageDegradedReason;
};

}  // namespace wayrune
