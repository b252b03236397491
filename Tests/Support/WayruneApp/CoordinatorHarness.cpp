#include "Support/WayruneApp/CoordinatorHarness.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

CoordinatorHarness::CoordinatorHarness() {
    WayruneL10n::shared().setOverride(AppLanguage::english);
    for (const char* folder : {"/Users/me/Downloads", "/Users/me/Desktop", "/Users/me/Documents",
                               "/Users/me/Projects", "/Users/me/Reports", "/Users/me/Photos"}) {
        probe.addDirectory(folder);
    }
}

CoordinatorHarness::~CoordinatorHarness() {
    // A test that stopped early may leave a worker blocked; the pool could not finish.
    provider.capture.hold(false);
    while (provider.capture.blockedCount() > 0) {
        provider.capture.releaseNext(std::nullopt);
    }
    finder.windows.hold(false);
    while (finder.windows.blockedCount() > 0) {
        finder.windows.releaseNext({});
    }
    coordinator.reset();
    WayruneL10n::shared().setOverride(std::nullopt);
}

WayruneCoordinator& CoordinatorHarness::make() {
    SettingsDependencies settingsDependencies;
    settingsDependencies.memoryEngine = &memory;
    settingsDependencies.updateService = &updates;
    settingsDependencies.permissionManager = &permissions;
    settingsDependencies.appVersion = "1.4.0";
    settingsDependencies.isStorageDegraded = storageDegraded;
    if (storageDegraded) {
        settingsDependencies.storageDegradedReason = "storage: disk full";
    }
    settingsDependencies.onSettingsChanged = [this](const AppSettings& changed) {
        if (coordinator) {
            coordinator->applySettings(changed);
        }
    };
    store = std::make_shared<SettingsStore>(settingsDependencies, defaults,
                                            SettingsStore::Runtime{loop, clock, uuids, probe});

    AppDependencies dependencies;
    dependencies.memoryEngine = borrowed(memory);
    dependencies.contextProvider = borrowed(provider);
    dependencies.finderWindowProvider = borrowed(finder);
    dependencies.panelBridge = borrowed(bridge);
    dependencies.floatingHUD = borrowed(hud);
    dependencies.permissionManager = borrowed(permissions);
    dependencies.frontmostPID = [this] { return frontmostPID; };
    dependencies.appVersion = "1.4.0";
    dependencies.suggestedPathPrefix = [](std::string_view url) -> std::optional<std::string> {
        return PathUtilities::pathPrefix(url, 1);
    };
    dependencies.isStorageDegraded = storageDegraded;
    if (storageDegraded) {
        dependencies.storageDegradedReason = "storage: disk full";
    }

    CoordinatorRuntime runtime{
        loop, worker, clock, uuids, workspace, clipboard, probe, AppBundle::main(), {}, {}};
    runtime.debugLog = [this](const std::string& line) { debugLines.push_back(line); };
    runtime.prepareOCR = [this](std::string_view bundleID, const AppSettings&) {
        preparedOCR.emplace_back(bundleID);
    };
    WayruneCoordinator::OpenSettingsSection sectionCallback;
    if (withSectionCallback) {
        sectionCallback = [this](SettingsSection section) { openedSections.push_back(section); };
    }
    coordinator = WayruneCoordinator::create(
        std::move(dependencies), store, std::move(runtime), [this] { ++openSettingsCalls; },
        std::move(sectionCallback));
    return *coordinator;
}

WayruneCoordinator& CoordinatorHarness::makeRunning() {
    bridge.running = true;
    make().start();
    settle();
    return *coordinator;
}

void CoordinatorHarness::settle() {
    // A worker announces its post before it makes it and withdraws the announcement just
    // after, so the count can lag behind the post: poll in short waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        loop.runUntilIdle();
        if (loop.outstandingCrossThreadPosts() == 0 && loop.pendingPosts() == 0) {
            return;
        }
        loop.waitForPost(0.005);
    }
    ADD_FAILURE() << "a worker job never answered";
}

void CoordinatorHarness::changeSettings(const std::function<void(AppSettings&)>& edit) {
    store->updateSettings(edit);
}

Uuid CoordinatorHarness::panelID(int number) {
    return SequentialUuidGenerator::uuidNumber(static_cast<std::uint64_t>(number));
}

ActivePanelInfo CoordinatorHarness::panel(int number, PanelActionType action,
                                          std::optional<std::string> currentDirectory) const {
    ActivePanelInfo info;
    info.id = panelID(number);
    info.action = action;
    info.host = HostAppInfo{"com.google.Chrome", "Google Chrome", hostPID};
    info.frame = PanelRect{100, 100, 800, 500};
    info.currentDirectory = std::move(currentDirectory);
    info.appearedAt = clock.now();
    return info;
}

void CoordinatorHarness::appear(const ActivePanelInfo& info) {
    bridge.emit(PanelEvent::appeared(info));
}

ContextSnapshot CoordinatorHarness::browserSnapshot(const std::string& url) const {
    ContextSnapshot snapshot;
    snapshot.app = HostAppInfo{"com.google.Chrome", "Google Chrome", hostPID};
    snapshot.category = AppCategory::browser;
    snapshot.url = url;
    snapshot.windowTitle = "Guide";
    snapshot.primaryKey = ContextKey::domainFromURL(url);
    snapshot.captureMethod = "appleEvents";
    snapshot.capturedAt = clock.now();
    return snapshot;
}

ResolutionResult CoordinatorHarness::matched(const std::string& folder, ConfidenceTier tier,
                                             PanelActionType action, std::optional<Uuid> ruleID) {
    ResolutionResult result = ResolutionResult::empty(action);
    result.matchedKey = ContextKey::domain("docs.example.com");
    result.best =
        FolderCandidate(folder, std::nullopt, FolderCandidate::Source::rule, tier, true, ruleID);
    result.confidence = tier;
    return result;
}

std::optional<HUDState> CoordinatorHarness::hudState(int number) const {
    const auto* session = coordinator->sessions().find(panelID(number));
    return session ? session->hudState : std::nullopt;
}

}  // namespace wayrune
