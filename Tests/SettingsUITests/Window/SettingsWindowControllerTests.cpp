#include <gtest/gtest.h>

#include "SettingsUI/Window/SettingsWindowController.hpp"
#include "Support/SettingsUI/FakeWindowHost.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

class SettingsWindowControllerTest : public ::testing::Test {
protected:
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
    FakeWindowHost host;
    SettingsWindowController controller{store, host};
    std::vector<bool> visibility;

    void SetUp() override {
        controller.onWindowVisibilityChanged = [this](bool visible) {
            visibility.push_back(visible);
        };
    }
    FakeHostedWindow& settingsWindow() { return *host.settingsWindows.at(0); }
    FakeHostedWindow& onboardingWindow() { return *host.onboardingWindows.back(); }
};

TEST_F(SettingsWindowControllerTest, ShowingSettingsMakesTheAppRegularAndRefreshesTheStore) {
    EXPECT_FALSE(controller.hasVisibleWindow());
    controller.showSettings(SettingsSection::rules);

    EXPECT_EQ(store.selectedSection.get(), SettingsSection::rules);
    EXPECT_TRUE(store.isSettingsWindowOpen);
    EXPECT_EQ(host.log, (std::vector<std::string>{"make settings", "regular", "activate",
                                                  "front Wayrune Settings & Rules"}));
    const auto& options = settingsWindow().options;
    EXPECT_EQ(options.width, 980);
    EXPECT_EQ(options.minimumHeight, 580);
    EXPECT_TRUE(options.resizable);
    EXPECT_EQ(visibility, (std::vector<bool>{true}));
    EXPECT_TRUE(h.memory.calls.empty()) << "the refresh runs later, not inside the call";
    h.loop.runUntilIdle();
    EXPECT_FALSE(h.memory.calls.empty());
    EXPECT_FALSE(*store.isRefreshing);
}

TEST_F(SettingsWindowControllerTest, ShowingAgainReusesTheWindowAndKeepsTheSection) {
    controller.showSettings(SettingsSection::rules);
    h.loop.runUntilIdle();
    const auto refreshes = h.permissions.reportCalls.size();
    controller.showSettings();
    h.loop.runUntilIdle();
    EXPECT_EQ(host.settingsWindows.size(), 1U);
    EXPECT_EQ(settingsWindow().frontCount, 2);
    EXPECT_EQ(store.selectedSection.get(), SettingsSection::rules);
    EXPECT_EQ(h.permissions.reportCalls.size(), refreshes + 1);

    settingsWindow().userCloses();
    EXPECT_FALSE(store.isSettingsWindowOpen);
    EXPECT_EQ(host.policy, ActivationPolicy::accessory);
    controller.showSettings();
    EXPECT_EQ(host.settingsWindows.size(), 1U) << "created once per run";
}

TEST_F(SettingsWindowControllerTest, ClosingTheOnboardingByAnyMeansCompletesIt) {
    controller.showOnboarding();
    EXPECT_EQ(onboardingWindow().options.width, 620);
    EXPECT_FALSE(onboardingWindow().options.resizable);
    onboardingWindow().userCloses();
    EXPECT_TRUE(store.hasCompletedOnboarding());
    EXPECT_EQ(h.onboardingCompletions, 1);
    EXPECT_EQ(host.policy, ActivationPolicy::accessory);
    EXPECT_EQ(controller.onboardingWindow(), nullptr);
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));

    controller.showOnboarding();
    onboardingWindow().onFinish();  // the view's own finish action
    EXPECT_EQ(controller.onboardingWindow(), nullptr);
    EXPECT_EQ(h.onboardingCompletions, 1) << "already complete: not again";
    h.loop.runUntilIdle();
    EXPECT_TRUE(*host.onboardingDestroyed.back()) << "freed from the loop after closing";
}

TEST_F(SettingsWindowControllerTest, ReplacingTheOnboardingWindowDoesNotCompleteIt) {
    controller.showOnboarding();
    FakeHostedWindow* first = host.onboardingWindows[0];
    controller.showOnboarding();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(host.onboardingWindows.size(), 2U);
    EXPECT_FALSE(store.hasCompletedOnboarding());
    EXPECT_EQ(host.policy, ActivationPolicy::regular);
    EXPECT_TRUE(controller.isOnboardingVisible());
    h.loop.runUntilIdle();
    EXPECT_TRUE(*host.onboardingDestroyed[0]);
}

TEST_F(SettingsWindowControllerTest, ThePolicyStaysRegularUntilTheLastWindowCloses) {
    controller.showSettings();
    controller.showOnboarding();
    settingsWindow().userCloses();
    EXPECT_EQ(host.policy, ActivationPolicy::regular);
    EXPECT_TRUE(controller.hasVisibleWindow());
    controller.closeOnboarding();
    EXPECT_EQ(host.policy, ActivationPolicy::accessory);

    controller.showSettings();
    controller.showOnboarding();
    controller.closeAll();
    EXPECT_EQ(host.policy, ActivationPolicy::accessory);
    EXPECT_FALSE(controller.hasVisibleWindow());
}

TEST_F(SettingsWindowControllerTest, TitlesFollowTheLanguage) {
    controller.showSettings();
    controller.showOnboarding();
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    controller.refreshLocalizedTitles();
    EXPECT_EQ(settingsWindow().title(), "Wayrune 设置与规则管理");
    EXPECT_EQ(onboardingWindow().title(), "欢迎使用 Wayrune");
}

TEST_F(SettingsWindowControllerTest, SnapshotsNeedAWindow) {
    EXPECT_FALSE(controller.captureWindowSnapshot("/tmp/none.png"));
    EXPECT_FALSE(controller.captureOnboardingSnapshot("/tmp/none.png"));
    controller.showSettings();
    EXPECT_TRUE(controller.captureWindowSnapshot("/tmp/settings.png"));
    EXPECT_EQ(settingsWindow().captures.size(), 1U);
}

}  // namespace
}  // namespace wayrune
