#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "Support/Core/FakeContextProvider.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/FakeFinderWindowProvider.hpp"
#include "Support/Core/FakeFloatingHUD.hpp"
#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePanelBridge.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/WayruneApp/FakeCoordinatorWorkspace.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/KeyValueStore.hpp"

namespace wayrune {

// A coordinator on the virtual loop with every service faked: the bridge, bar, memory
// store, context and Finder providers, permissions and desktop are the contract fakes, the
// settings store is the real one over them (changes reach `applySettings` as in the
// application). Captures and Finder listings run on a real worker thread, so a test can
// hold them. English while the harness lives.
//
// The host application is "Google Chrome" (pid 100), the frontmost process; folders live
// in a fake file system under /Users/me.
struct CoordinatorHarness {
    static constexpr std::int32_t hostPID = 100;

    CoordinatorHarness();
    ~CoordinatorHarness();

    // Builds the coordinator (after the test scripted the fakes), and starts it with the
    // bridge willing.
    WayruneCoordinator& make();
    WayruneCoordinator& makeRunning();

    // Runs posted work and waits for the worker until nothing is left to happen now.
    void settle();

    void changeSettings(const std::function<void(AppSettings&)>& edit);
    const AppSettings& settings() const { return store->settings(); }

    // A dialog of the host application, numbered to tell dialogs apart.
    ActivePanelInfo panel(
        int number = 1, PanelActionType action = PanelActionType::save,
        std::optional<std::string> currentDirectory = "/Users/me/Downloads") const;
    static Uuid panelID(int number = 1);
    void appear(const ActivePanelInfo& info);
    // A browser snapshot of the host for `url` (its domain as primary key).
    ContextSnapshot browserSnapshot(
        const std::string& url = "https://docs.example.com/guide/a") const;
    // A resolution whose best is `folder` at `tier` for a domain rule.
    static ResolutionResult matched(const std::string& folder, ConfidenceTier tier,
                                    PanelActionType action = PanelActionType::save,
                                    std::optional<Uuid> ruleID = Uuid());

    // The bar state of a dialog's session, or nothing.
    std::optional<HUDState> hudState(int number = 1) const;

    VirtualClock clock;
    VirtualLoop loop{clock};
    FakeFileSystemProbe probe;
    FakeMemoryEngine memory{loop};
    FakePanelBridge bridge{loop};
    FakeFloatingHUD hud;
    FakePermissionManager permissions{loop, clock};
    FakeUpdateService updates{loop, clock};
    InMemoryKeyValueStore defaults;
    SequentialUuidGenerator uuids{900};
    FakeCoordinatorWorkspace workspace;
    FakePasteboard clipboard;
    FakeContextProvider provider;
    FakeFinderWindowProvider finder;
    // Declared after what its jobs use, so it finishes them first.
    ThreadPoolWorkerExecutor worker{2};

    std::optional<std::int32_t> frontmostPID = hostPID;
    bool storageDegraded = false;
    std::vector<std::string> debugLines;
    std::vector<std::string> preparedOCR;
    int openSettingsCalls = 0;
    std::vector<SettingsSection> openedSections;
    bool withSectionCallback = true;

    std::shared_ptr<SettingsStore> store;
    std::shared_ptr<WayruneCoordinator> coordinator;
};

// Shares a fake the harness owns with code that wants shared ownership.
template <typename T>
std::shared_ptr<T> borrowed(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

}  // namespace wayrune
