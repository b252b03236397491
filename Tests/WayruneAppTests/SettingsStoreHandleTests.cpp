#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"

#include <gtest/gtest.h>

#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

TEST(SettingsStoreHandle, BuildsTheStoreOnTheContainerAndWarnsOnItsBanner) {
    VirtualLoop loop;
    VirtualClock clock;
    AppDependencies dependencies;
    dependencies.loop = &loop;
    dependencies.memoryEngine = std::make_shared<FakeMemoryEngine>(loop);
    dependencies.updateService = std::make_shared<FakeUpdateService>(loop, clock);
    dependencies.permissionManager = std::make_shared<FakePermissionManager>(loop, clock);
    dependencies.appVersion = "2.0.0";
    dependencies.isStorageDegraded = true;
    dependencies.storageDegradedReason = "storage: disk on fire";
    dependencies.userDefaults = std::make_shared<InMemoryKeyValueStore>();

    int changes = 0;
    SettingsCallbacks callbacks;
    callbacks.onSettingsChanged = [&](const AppSettings&) { ++changes; };
    SettingsStoreHandle handle(dependencies, callbacks);

    EXPECT_FALSE(handle.hasCompletedOnboarding());
    handle.showWarning("Launch at login could not be turned on: refused");
    ASSERT_TRUE(handle.store().banner.get().has_value());
    EXPECT_EQ(handle.store().banner.get()->style, StatusBanner::Style::warning);
    EXPECT_EQ(handle.store().banner.get()->message,
              "Launch at login could not be turned on: refused");

    const auto settings =
        SettingsStoreHandle::settingsDependencies(dependencies, SettingsCallbacks{});
    EXPECT_TRUE(settings.isStorageDegraded);
    EXPECT_EQ(settings.storageDegradedReason, "storage: disk on fire");
    EXPECT_EQ(settings.appVersion, "2.0.0");
    loop.runUntilIdle();
}

}  // namespace
}  // namespace wayrune::test
