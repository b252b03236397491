#pragma once

#include <memory>
#include <vector>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/KeyValueStore.hpp"

namespace wayrune {

// A settings store on the virtual loop with every service faked and every callback
// logged. Build the store with `makeStore()` after scripting the defaults or the
// dependencies. The interface language is English while the harness lives and goes back
// to following the system afterwards.
struct SettingsStoreHarness {
    SettingsStoreHarness();
    ~SettingsStoreHarness();

    // The dependencies the store is built with: the fakes and logging callbacks.
    SettingsDependencies dependencies();
    SettingsStore& makeStore();
    SettingsStore& makeStore(SettingsDependencies custom);

    // Runs `task` to its end on the loop.
    template <typename T>
    T run(Task<T> task) {
        return loop.runTask(std::move(task));
    }

    VirtualClock clock;
    VirtualLoop loop{clock};
    FakeMemoryEngine memory{loop};
    FakePermissionManager permissions{loop, clock};
    FakeUpdateService updates{loop, clock};
    InMemoryKeyValueStore defaults;
    SequentialUuidGenerator uuids;
    std::string appVersion = "1.4.0";
    bool storageDegraded = false;
    // Where the store sorts and indexes reloaded rules; the main thread when none.
    WorkerExecutor* worker = nullptr;

    std::vector<AppSettings> settingsChanges;
    int onboardingCompletions = 0;
    int corePermissionReadyCalls = 0;
    std::vector<bool> selfDemoChanges;

    std::unique_ptr<SettingsStore> store;
};

}  // namespace wayrune
