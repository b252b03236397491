#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "DelegateFakes.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class DelegateTest : public ::testing::Test {
protected:
    DelegateTest() { WayruneL10n::shared().setLanguage(AppLanguage::english); }
    ~DelegateTest() override { WayruneL10n::shared().setLanguage(AppLanguage::system); }

    DelegateParts parts() {
        DelegateParts parts;
        parts.arguments = arguments;
        parts.makeDependencies = [this] {
            log->push_back("makeDependencies");
            AppDependencies dependencies;
            dependencies.appVersion = "2.0.0";
            dependencies.hasUpdateFeedConfigured = hasFeed;
            dependencies.updateService = updates;
            dependencies.applyRuntimeSettings = [log = log](const AppSettings&) {
                log->push_back("applyRuntimeSettings");
            };
            return dependencies;
        };
        parts.makeSettingsStore = [this](const AppDependencies&, SettingsCallbacks callbacks) {
            log->push_back("makeSettingsStore");
            auto store = std::make_unique<FakeSettings>(log, std::move(callbacks));
            store->current = initialSettings;
            store->onboarded = onboarded;
            settings = store.get();
            return store;
        };
        parts.makeWindowController = [this](SettingsHandle&, ShellActions) {
            log->push_back("makeWindowController");
            auto made = std::make_unique<FakeWindows>(log);
            windows = made.get();
            return made;
        };
        parts.makeCoordinator = [this](const AppDependencies&, SettingsHandle&,
                                       CoordinatorCallbacks callbacks) {
            log->push_back("makeCoordinator");
            coordinatorCallbacks = std::move(callbacks);
            auto made = std::make_unique<FakeCoordinator>(log);
            made->refuseStart = coordinatorRefusesStart;
            made->needsAccessibility = coordinatorRefusesStart;
            coordinator = made.get();
            return made;
        };
        parts.loginItems = loginItems;
        parts.mayRegisterLoginItem = mayRegister;
        return parts;
    }

    WayruneAppDelegate& launch() {
        delegate = std::make_unique<WayruneAppDelegate>(loop, timers, shell, parts());
        delegate->applicationDidFinishLaunching();
        loop.runUntilIdle();
        return *delegate;
    }

    std::size_t count(const std::string& entry) const {
        return static_cast<std::size_t>(std::count(log->begin(), log->end(), entry));
    }

    VirtualLoop loop;
    LoopContinuousTimers timers{loop};
    CallLog log = std::make_shared<std::vector<std::string>>();
    FakeShell shell{log};
    std::vector<std::string> arguments{"wayrune"};
    AppSettings initialSettings;
    bool onboarded = true;
    bool hasFeed = true;
    bool coordinatorRefusesStart = false;
    bool mayRegister = true;
    std::shared_ptr<FakeLoginItems> loginItems = std::make_shared<FakeLoginItems>();

    FakeSettings* settings = nullptr;
    FakeWindows* windows = nullptr;
    FakeCoordinator* coordinator = nullptr;
    VirtualClock clock;
    std::shared_ptr<FakeUpdateService> updates = std::make_shared<FakeUpdateService>(loop, clock);
    CoordinatorCallbacks coordinatorCallbacks;
    std::unique_ptr<WayruneAppDelegate> delegate;
};

TEST_F(DelegateTest, LaunchBuildsAndStartsEverythingInOrder) {
    launch();
    EXPECT_THAT(*log, IsSupersetOf({"makeDependencies", "makeSettingsStore"}));
    const std::vector<std::string> expected{
        "makeDependencies",
        "makeSettingsStore",
        "applyRuntimeSettings",
        "makeWindowController",
        "windows.installMainMenu",
        "makeCoordinator",
        "shell.makeStatusItem",
        "status.apply",
        "coordinator.start",
        "status.apply",
        "settings.refreshPermissions",
        "status.apply",
    };
    ASSERT_GE(log->size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log->begin(), log->begin() + expected.size()), expected);
    // Onboarding done, no section asked for: no window opens.
    EXPECT_EQ(count("windows.showOnboarding"), 0U);
    EXPECT_FALSE(windows->visible);
    // No update check yet: the first maintenance cycle is 15 seconds away.
    EXPECT_EQ(updates->checkCalls.size(), 0U);
    EXPECT_EQ(shell.item()->shown->state, ServiceState::active);
}

struct WindowCase {
    const char* name;
    bool onboarded;
    std::vector<std::string> arguments;
    const char* expectedWindow;  // nullptr: none opens
};

class LaunchWindowTest : public DelegateTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LaunchWindowTest, OpensOnboardingOrTheRequestedSection) {
    onboarded = GetParam().onboarded;
    arguments = GetParam().arguments;
    launch();
    std::vector<std::string> shown;
    std::copy_if(log->begin(), log->end(), std::back_inserter(shown),
                 [](const std::string& e) { return e.starts_with("windows.show"); });
    if (GetParam().expectedWindow == nullptr)
        EXPECT_TRUE(shown.empty());
    else
        EXPECT_THAT(shown, ElementsAre(GetParam().expectedWindow));
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchWindowTest,
                         ::testing::Values(WindowCase{"FirstLaunchShowsOnboardingDespiteSection",
                                                      false,
                                                      {"wayrune", "--open-settings", "rules"},
                                                      "windows.showOnboarding"},
                                           WindowCase{"NamedSection",
                                                      true,
                                                      {"wayrune", "--open-settings", "rules"},
                                                      "windows.showSettings:rules"},
                                           WindowCase{"OptionLastOpensOverview",
                                                      true,
                                                      {"wayrune", "--open-settings"},
                                                      "windows.showSettings:overview"},
                                           WindowCase{"UnknownNameOpensOverview",
                                                      true,
                                                      {"wayrune", "--open-settings", "Rules"},
                                                      "windows.showSettings:overview"},
                                           WindowCase{
                                               "NoOptionNoWindow", true, {"wayrune"}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelegateTest, SettingsChangeAppliesInOrderAndChecksForUpdatesOnce) {
    initialSettings.checkForUpdatesAutomatically = false;
    launch();
    log->clear();
    AppSettings changed = initialSettings;
    changed.checkForUpdatesAutomatically = true;
    settings->change(changed);
    loop.runUntilIdle();
    // The feed reports 1.0.0, which differs from the running 2.0.0: shown as an update.
    EXPECT_THAT(*log, ElementsAre("applyRuntimeSettings", "coordinator.applySettings",
                                  "windows.refreshTitles", "windows.installMainMenu",
                                  "status.apply", "settings.applyUpdate:1.0.0", "status.apply"));
    EXPECT_EQ(updates->checkCalls, std::vector<std::string>{"2.0.0"});
    EXPECT_TRUE(delegate->hasCheckedUpdatesThisSession());

    // A later change starts no second check in the same run.
    settings->change(changed);
    loop.runUntilIdle();
    EXPECT_EQ(updates->checkCalls.size(), 1U);
}

TEST_F(DelegateTest, MaintenanceChecksAfterFifteenSecondsThenDaily) {
    launch();
    loop.advance(14.9);
    EXPECT_EQ(updates->checkCalls.size(), 0U);
    loop.advance(0.2);
    EXPECT_EQ(updates->checkCalls.size(), 1U);
    loop.advance(86399);
    EXPECT_EQ(updates->checkCalls.size(), 1U);
    loop.advance(2);
    EXPECT_EQ(updates->checkCalls.size(), 2U);
}

TEST_F(DelegateTest, FirstCycleChecksEvenAfterTheSettingsChangeDid) {
    launch();
    settings->change(initialSettings);  // automatic checks are on by default
    loop.runUntilIdle();
    EXPECT_EQ(updates->checkCalls.size(), 1U);
    loop.advance(15.1);
    EXPECT_EQ(updates->checkCalls.size(), 2U);
}

TEST_F(DelegateTest, NoCheckWithAutomaticChecksOffOrWithoutAFeed) {
    initialSettings.checkForUpdatesAutomatically = false;
    launch();
    loop.advance(3 * 86400.0);
    EXPECT_EQ(updates->checkCalls.size(), 0U);

    log->clear();
    hasFeed = false;
    initialSettings.checkForUpdatesAutomatically = true;
    launch();
    settings->change(initialSettings);
    loop.advance(3 * 86400.0);
    EXPECT_EQ(updates->checkCalls.size(), 0U);
}

TEST_F(DelegateTest, FoundUpdateStaysShownAndAFailedCheckChangesNothing) {
    launch();
    updates->resultTemplate.latestVersion = "1.4.0";
    loop.advance(15.1);
    ASSERT_TRUE(shell.item()->shown->updateTitle.has_value());
    EXPECT_EQ(*shell.item()->shown->updateTitle, "Update Available: v1.4.0…");

    updates->resultTemplate.latestVersion = "2.0.0";
    loop.advance(86400);
    EXPECT_TRUE(shell.item()->shown->updateTitle.has_value());

    updates->checkReply.throws(WayruneError::network("offline"));
    loop.advance(86400);
    EXPECT_EQ(delegate->availableUpdate()->latestVersion, "1.4.0");
    EXPECT_TRUE(shell.item()->shown->updateTitle.has_value());
}

TEST_F(DelegateTest, TerminationCancelsMaintenanceAndStopsTheCoordinator) {
    launch();
    delegate->applicationWillTerminate();
    EXPECT_EQ(count("coordinator.stop"), 1U);
    EXPECT_FALSE(delegate->isMaintenanceRunning());
    loop.advance(2 * 86400.0);
    EXPECT_EQ(updates->checkCalls.size(), 0U);
    // A second termination (a signal during the first) stops nothing twice.
    delegate->applicationWillTerminate();
    EXPECT_EQ(count("coordinator.stop"), 1U);
}

TEST_F(DelegateTest, ReopenAndStatusClickShowSettingsOnlyWithoutVisibleWindows) {
    launch();
    EXPECT_TRUE(delegate->applicationShouldHandleReopen());
    EXPECT_EQ(count("windows.showSettings:current"), 1U);
    shell.actions.statusItemClicked();  // a window is visible now
    EXPECT_EQ(count("windows.showSettings:current"), 1U);
    windows->visible = false;
    shell.actions.statusItemClicked();
    EXPECT_EQ(count("windows.showSettings:current"), 2U);
}

TEST_F(DelegateTest, CallbacksDoNothingOnceTheDelegateIsGone) {
    launch();
    const auto callbacks = settings->callbacks;
    const auto actions = shell.actions;
    const auto onStateChanged = coordinator->onStateChanged;
    delegate.reset();
    log->clear();
    // Each of these would log if it reached a delegate.
    actions.togglePause();
    actions.openSettingsWindow();
    actions.menuWillOpen();
    onStateChanged();
    loop.runUntilIdle();
    EXPECT_TRUE(log->empty());
}

TEST_F(DelegateTest, StatusMenuFollowsTheCoordinator) {
    launch();
    shell.actions.togglePause();
    EXPECT_EQ(shell.item()->shown->state, ServiceState::paused);
    EXPECT_TRUE(shell.item()->shown->drawnDisabled);
    EXPECT_EQ(shell.item()->shown->pauseTitle, "Resume Path Memory");
    shell.actions.togglePause();
    EXPECT_EQ(shell.item()->shown->state, ServiceState::active);

    coordinator->running = false;
    coordinator->onStateChanged();
    EXPECT_EQ(shell.item()->shown->statusText, "Wayrune · Not Running");
}

TEST_F(DelegateTest, PermissionGrantStartsAnIdleCoordinatorButNotAPausedOne) {
    coordinatorRefusesStart = true;
    launch();
    EXPECT_EQ(shell.item()->shown->state, ServiceState::accessibilityRequired);
    coordinator->refuseStart = false;
    coordinator->needsAccessibility = false;
    settings->callbacks.onCorePermissionsReady();
    EXPECT_EQ(count("coordinator.start"), 2U);
    EXPECT_EQ(shell.item()->shown->state, ServiceState::active);

    coordinator->setPaused(true);
    settings->callbacks.onOnboardingCompleted();
    EXPECT_EQ(count("coordinator.start"), 2U);
}

TEST_F(DelegateTest, MenuOpeningRefreshesNowAndAfterThePermissionReport) {
    launch();
    log->clear();
    shell.actions.menuWillOpen();
    EXPECT_THAT(*log, ElementsAre("status.apply"));
    loop.runUntilIdle();
    EXPECT_THAT(*log, ElementsAre("status.apply", "settings.refreshPermissions", "status.apply"));
}

TEST_F(DelegateTest, AboutShowsTheContainersVersionOrOneBeforeLaunch) {
    WayruneAppDelegate early(loop, timers, shell, parts());
    early.showAboutPanel();
    EXPECT_EQ(shell.about->version, "1.0.0");
    EXPECT_EQ(shell.about->applicationName, "Wayrune");
    launch().showAboutPanel();
    EXPECT_EQ(shell.about->version, "2.0.0");
}

TEST_F(DelegateTest, WithoutATrayTheApplicationStillRunsAndOpensSettings) {
    shell.hasTray = false;
    arguments = {"wayrune", "--open-settings", "rules"};
    launch();
    EXPECT_EQ(delegate->statusItem(), nullptr);
    EXPECT_EQ(count("coordinator.start"), 1U);
    EXPECT_EQ(count("windows.showSettings:rules"), 1U);
}

// Quitting (from the menu or by a signal) closes the windows before the toolkit ends its
// loop, so the onboarding is never taken as finished by the user.
TEST_F(DelegateTest, QuittingClosesTheWindowsForTerminationFirst) {
    launch();
    log->clear();
    delegate->quit();
    EXPECT_EQ(*log, (std::vector<std::string>{"windows.closeForTermination", "shell.terminate"}));
}

TEST_F(DelegateTest, LaunchAtLoginFollowsTheSettingOnlyWhereAllowed) {
    launch();
    AppSettings on = initialSettings;
    on.launchAtLogin = true;
    settings->change(on);
    EXPECT_TRUE(loginItems->enabled);
    settings->change(on);  // already registered: nothing more
    EXPECT_EQ(loginItems->registrations, 1);
    settings->change(initialSettings);
    EXPECT_FALSE(loginItems->enabled);
    EXPECT_TRUE(settings->warnings.empty());

    mayRegister = false;
    launch();
    settings->change(on);
    EXPECT_EQ(loginItems->registrations, 1);
    // Switched on where it cannot register: the banner says why.
    ASSERT_EQ(settings->warnings.size(), 1U);
    EXPECT_NE(settings->warnings[0].find("build folder"), std::string::npos);
}

TEST_F(DelegateTest, AStoredLaunchAtLoginRegistersAtStartAndQuietlyWhereItCannot) {
    initialSettings.launchAtLogin = true;
    launch();
    EXPECT_TRUE(loginItems->enabled);
    EXPECT_EQ(loginItems->registrations, 1);

    mayRegister = false;
    loginItems->enabled = false;
    launch();
    EXPECT_FALSE(loginItems->enabled);
    EXPECT_TRUE(settings->warnings.empty());
}

TEST_F(DelegateTest, RefusedLaunchAtLoginIsReportedOnTheBanner) {
    loginItems->refuse = true;
    launch();
    AppSettings on = initialSettings;
    on.launchAtLogin = true;
    settings->change(on);
    ASSERT_EQ(settings->warnings.size(), 1U);
    EXPECT_EQ(settings->warnings[0], "Launch at login could not be turned on: refused");

    loginItems->refuse = false;
    loginItems->enabled = true;
    settings->change(on);
    loginItems->refuse = true;
    settings->change(initialSettings);
    ASSERT_EQ(settings->warnings.size(), 2U);
    EXPECT_EQ(settings->warnings[1], "Launch at login could not be turned off: refused");
}

}  // namespace
}  // namespace wayrune::test
