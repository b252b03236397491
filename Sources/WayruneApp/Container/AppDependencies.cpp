#include "WayruneApp/Container/AppDependencies.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "ContextProviders/CompositeContextProvider.hpp"
#include "ContextProviders/Finder/AppleScriptFinderWindowProvider.hpp"
#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "MemoryEngine/SQLiteDatabase.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "PanelBridge/Permissions/SystemPermissionManager.hpp"
#include "WayruneApp/Container/AppVersion.hpp"
#include "WayruneApp/Container/ContextAccessibility.hpp"
#include "Updates/CurlHTTPTransport.hpp"
#include "Updates/FeedUpdateService.hpp"
#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr const char* databaseFileName = "memory.sqlite";

std::string errorText(const std::exception& error) {
    if (const auto* wayrune = dynamic_cast<const WayruneError*>(&error))
        return wayrune->description();
    return error.what();
}

// The user's private temporary folder: $XDG_RUNTIME_DIR (owned by the user alone), else
// $TMPDIR, else /tmp. Only absolute values count.
std::filesystem::path temporaryRoot(const Environment& environment) {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const auto found = environment.find(name);
        if (found != environment.end() && std::filesystem::path(found->second).is_absolute())
            return found->second;
    }
    return "/tmp";
}

// A new folder readable by the user alone. Refuses a folder that exists already, so no
// one can prepare it for us. Throws `storage` on failure.
std::filesystem::path createPrivateFolder(const std::filesystem::path& root,
                                          const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    const auto folder = root / name;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        throw WayruneError::storage("Failed to create temporary folder '" + folder.string() +
                                    "': " + std::strerror(errno));
    }
    // The process's umask may have taken bits the owner needs.
    ::chmod(folder.c_str(), 0700);
    return folder;
}

// The feed service with the transport and clock it borrows, kept alive together for as
// long as anyone holds the service.
std::shared_ptr<UpdateServiceProtocol> makeFeedUpdateService(
    MainLoop& loop, std::shared_ptr<WorkerExecutor> worker, std::shared_ptr<const WallClock> clock,
    ServiceConfiguration configuration) {
    struct Parts {
        std::shared_ptr<WorkerExecutor> worker;
        std::shared_ptr<const WallClock> clock;
        CurlHTTPTransport transport;
        FeedUpdateService service;
        Parts(MainLoop& loop, std::shared_ptr<WorkerExecutor> worker,
              std::shared_ptr<const WallClock> clock, ServiceConfiguration configuration)
            : worker(std::move(worker)),
              clock(std::move(clock)),
              transport(loop, *this->worker),
              service(transport, std::move(configuration), *this->clock) {}
    };
    auto parts = std::make_shared<Parts>(loop, std::move(worker), std::move(clock),
                                         std::move(configuration));
    return std::shared_ptr<UpdateServiceProtocol>(parts, &parts->service);
}

}  // namespace

AppDependencies::MemoryEngineResult AppDependencies::makeMemoryEngineResult(
    const ServiceFactory& factory) {
    const auto databasePath = factory.applicationSupportDirectory() / databaseFileName;
    try {
        return {factory.openMemoryEngine(SQLiteDatabase::fileURL(databasePath)), std::nullopt,
                std::nullopt};
    } catch (const std::exception& error) {
        const std::string reason = errorText(error);
        factory.log("Wayrune: failed to open memory database (" + reason +
                    "); entering degraded safe mode with temporary database");
        try {
            const auto folder = createPrivateFolder(temporaryRoot(factory.environment),
                                                    "Wayrune-degraded-" + factory.newUUID().text());
            auto engine =
                factory.openMemoryEngine(SQLiteDatabase::fileURL(folder / databaseFileName));
            return {std::move(engine), reason, folder};
        } catch (const std::exception& second) {
            factory.fatal("Wayrune: cannot open any SQLite database: " + errorText(second));
            throw;  // only a test's `fatal` returns, and it throws
        }
    }
}

AppDependencies AppDependencies::makeDefault(MainLoop& loop) {
    return makeDefault(loop, ServiceFactory::system(loop));
}

AppDependencies AppDependencies::makeDefault(MainLoop& loop, const ServiceFactory& factory) {
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.clock = std::make_shared<SystemWallClock>();
    dependencies.worker = std::make_shared<ThreadPoolWorkerExecutor>();
    dependencies.appVersion = wayrune::appVersion(AppBundle::main());

    auto bridge = std::make_shared<AXPanelBridge>(
        loop, *dependencies.clock, AXPanelBridgeOptions{},
        factory.makeSelfAccessibility ? factory.makeSelfAccessibility() : nullptr);
    auto configuration = ServiceConfiguration::fromBundle(AppBundle::main(), factory.environment);
    dependencies.hasUpdateFeedConfigured = configuration.updateFeedURL.has_value();

    auto memory = makeMemoryEngineResult(factory);
    dependencies.memoryEngine = std::move(memory.engine);
    dependencies.isStorageDegraded = memory.reason.has_value();
    dependencies.storageDegradedReason = std::move(memory.reason);
    dependencies.degradedFolder = std::move(memory.degradedFolder);

    dependencies.contextProvider = std::make_shared<CompositeContextProvider>(
        std::make_shared<const WeChatOCRProvider>(), contextAccessibility(loop, bridge->driver()));
    dependencies.finderWindowProvider = std::make_shared<AppleScriptFinderWindowProvider>();
    dependencies.updateService =
        makeFeedUpdateService(loop, dependencies.worker, dependencies.clock, std::move(configuration));
    if (factory.makeFloatingHUD)
        dependencies.floatingHUD = factory.makeFloatingHUD();
    dependencies.userDefaults = factory.userDefaults;
    // The probes read the bridge's driver, which lives as long as the bridge; the bridge
    // is kept alive by the same container copy.
    dependencies.permissionManager = std::make_shared<SystemPermissionManager>(
        SystemPermissionManager::Probes::system(&bridge->driver(), factory.userDefaults), loop,
        *dependencies.clock);

    // On the loop, so that it opens the session's X11 display: without it no application
    // is ever frontmost, and the coordinator never shows the bar nor jumps.
    auto workspace = std::make_shared<SystemWorkspace>(loop);
    dependencies.workspace = workspace;
    dependencies.frontmostPID = [workspace]() -> std::optional<std::int32_t> {
        if (const auto front = workspace->frontmostApplication())
            return front->pid;
        return std::nullopt;
    };
    std::weak_ptr<AXPanelBridge> weakBridge = bridge;
    dependencies.applyRuntimeSettings = [weakBridge](const AppSettings& settings) {
        if (const auto bridge = weakBridge.lock())
            bridge->setTypingGuardInterval(settings.typingGuardInterval);
    };
    dependencies.suggestedPathPrefix = [](std::string_view url) {
        return BrowserContextProvider::meaningfulPathPrefix(url);
    };
    dependencies.panelBridge = std::move(bridge);
    return dependencies;
}

}  // namespace wayrune
