#include <gtest/gtest.h>

#include "SettingsUI/Pages/Onboarding/OnboardingModel.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

using State = PermissionGrantState;
using Phase = OnboardingStepBadge::Phase;

class FakeSamplePanel final : public SampleSavePanel {
public:
    void present(const SampleSaveDialogTexts& texts, std::function<void()> onClosed) override {
        presented.push_back(texts);
        pending = std::move(onClosed);
    }
    void cancel() override {
        ++cancels;
        close();
    }
    void close() {
        if (auto closed = std::exchange(pending, {})) {
            closed();
        }
    }
    std::vector<SampleSaveDialogTexts> presented;
    std::function<void()> pending;
    int cancels = 0;
};

struct OnboardingTest : ::testing::Test {
    SettingsStoreHarness h;
    FakeSamplePanel panel;
    int finishes = 0;

    OnboardingTest() { h.permissions.states[PermissionKind::accessibility] = State::denied; }
    SettingsStore& store() { return h.store ? *h.store : h.makeStore(); }
    std::size_t reports() const { return h.permissions.reportCalls.size(); }
};

TEST_F(OnboardingTest, PollsEveryIntervalOnlyOnTheAccessibilityStepUntilGranted) {
    OnboardingModel model(store(), panel, [this] { ++finishes; });
    model.appear();
    h.loop.runUntilIdle();
    EXPECT_EQ(reports(), 1U);  // the refresh on appearance; Welcome does not poll
    h.loop.advance(10);
    EXPECT_EQ(reports(), 1U);

    model.primary();  // Get Started
    EXPECT_EQ(model.step(), 1);
    h.loop.runUntilIdle();
    EXPECT_EQ(reports(), 2U);  // at once
    h.loop.advance(1.4);
    EXPECT_EQ(reports(), 2U);
    h.loop.advance(0.1);
    EXPECT_EQ(reports(), 3U);
    h.loop.advance(1.5);
    EXPECT_EQ(reports(), 4U);

    model.primary();  // Continue is disabled without the permission
    EXPECT_EQ(model.step(), 1);
    EXPECT_FALSE(model.footer().isPrimaryEnabled);
    EXPECT_TRUE(model.footer().showsSetUpLater);

    h.permissions.states[PermissionKind::accessibility] = State::granted;
    h.loop.advance(1.5);
    EXPECT_EQ(reports(), 5U);
    EXPECT_TRUE(model.accessibilityGranted());
    EXPECT_FALSE(model.showsPermissionButtons());
    EXPECT_FALSE(model.footer().showsSetUpLater);
    h.loop.advance(10);
    EXPECT_EQ(reports(), 5U);    // granted: polling stopped
    EXPECT_EQ(model.step(), 1);  // and the step waits for Continue
    model.primary();
    EXPECT_EQ(model.step(), 2);
}

TEST_F(OnboardingTest, LeavingTheStepOrTheViewStopsPollingAndReturningRestartsIt) {
    OnboardingModel model(store(), panel);
    model.appear();
    model.primary();
    h.loop.runUntilIdle();
    const auto before = reports();
    model.back();
    EXPECT_EQ(model.step(), 0);
    h.loop.advance(10);
    EXPECT_EQ(reports(), before);

    model.primary();
    h.loop.runUntilIdle();
    EXPECT_EQ(reports(), before + 1);  // restarted with an immediate refresh
    model.disappear();
    h.loop.advance(10);
    EXPECT_EQ(reports(), before + 1);
    EXPECT_EQ(h.loop.pendingTimers(), 0U);
}

TEST_F(OnboardingTest, PollingOutlivedByTheLoopEndsQuietlyWhenTheModelGoes) {
    {
        OnboardingModel model(store(), panel);
        model.appear();
        model.primary();
        h.loop.runUntilIdle();
    }
    const auto before = reports();
    h.loop.advance(10);
    EXPECT_EQ(reports(), before);
}

TEST_F(OnboardingTest, HeaderBadgesAndFooterFollowTheStep) {
    OnboardingModel model(store(), panel);
    auto badges = model.badges();
    ASSERT_EQ(badges.size(), 3U);
    EXPECT_EQ(badges[0].phase, Phase::active);
    EXPECT_EQ(badges[1].phase, Phase::upcoming);
    EXPECT_FALSE(model.footer().showsBack);
    EXPECT_EQ(model.footer().primaryTitle, "Get Started");

    model.primary();
    model.setUpLater();
    EXPECT_EQ(model.step(), 2);
    badges = model.badges();
    EXPECT_EQ(badges[0].phase, Phase::done);
    EXPECT_EQ(badges[1].phase, Phase::done);
    EXPECT_EQ(badges[1].numeral, "2");
    EXPECT_EQ(badges[2].phase, Phase::active);
    EXPECT_TRUE(badges[0].connectorAfterIsActive);
    EXPECT_TRUE(badges[1].connectorAfterIsActive);
    EXPECT_FALSE(badges[2].connectorAfterIsActive);
    EXPECT_TRUE(model.footer().showsBack);
    EXPECT_EQ(model.footer().primaryTitle, "Finish & Start Using Wayrune");
    // Reached without the permission: the demonstration is off and points back.
    EXPECT_FALSE(model.isDemoEnabled());
    EXPECT_EQ(model.demoCaption(), "Grant Accessibility in Step 2 to test live docking.");
}

TEST_F(OnboardingTest, DemonstrationRaisesTheFlagOnceAndLowersItHoweverItCloses) {
    h.permissions.states[PermissionKind::accessibility] = State::granted;
    OnboardingModel model(store(), panel);
    h.run(store().refreshPermissions());
    EXPECT_TRUE(model.isDemoEnabled());

    model.launchSampleSaveDialog();
    model.launchSampleSaveDialog();  // already open
    ASSERT_EQ(panel.presented.size(), 1U);
    EXPECT_EQ(panel.presented[0].title, "Wayrune Demo — Save Sample");
    EXPECT_EQ(panel.presented[0].proposedFileName, "Quarterly-Report-Final.pdf");
    EXPECT_EQ(panel.presented[0].prompt, "Demo Only");
    EXPECT_EQ(h.selfDemoChanges, std::vector<bool>{true});
    EXPECT_FALSE(model.isDemoEnabled());

    panel.close();  // "Demo Only" or Cancel alike
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(model.isSampleDialogOpen());

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    model.launchSampleSaveDialog();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(panel.presented[1].proposedFileName, "季度汇报_最终版.pdf");
    panel.close();
}

TEST_F(OnboardingTest, FinishCancelsAnOpenDemonstrationThenCompletesAndCallsBack) {
    h.permissions.states[PermissionKind::accessibility] = State::granted;
    OnboardingModel model(store(), panel, [this] {
        // The demonstration is already closed when the window is asked to go.
        EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));
        ++finishes;
    });
    h.run(store().refreshPermissions());
    model.primary();
    model.primary();
    model.launchSampleSaveDialog();
    model.primary();  // Finish
    EXPECT_EQ(panel.cancels, 1);
    EXPECT_EQ(h.onboardingCompletions, 1);
    EXPECT_TRUE(store().hasCompletedOnboarding());
    EXPECT_EQ(finishes, 1);

    OnboardingModel withoutCallback(store(), panel);
    withoutCallback.setUpLater();
    withoutCallback.primary();
    withoutCallback.primary();
    withoutCallback.primary();
    EXPECT_EQ(h.onboardingCompletions, 2);
    EXPECT_EQ(panel.cancels, 1);
}

TEST_F(OnboardingTest, AClosingDemonstrationLowersTheFlagAfterTheWindowWent) {
    h.permissions.states[PermissionKind::accessibility] = State::granted;
    h.run(store().refreshPermissions());
    {
        OnboardingModel model(store(), panel);
        model.launchSampleSaveDialog();
    }
    panel.close();
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));
}

TEST_F(OnboardingTest, EverySymbolTheGuideNamesIsInTheCatalogue) {
    std::vector<std::string_view> names{
        OnboardingModel::welcomeSymbol, OnboardingModel::doneBadgeSymbol,
        OnboardingModel::grantedSymbol, OnboardingModel::requestSymbol,
        OnboardingModel::noteSymbol,    OnboardingModel::readySymbol,
        OnboardingModel::demoSymbol};
    for (const auto& feature : OnboardingModel::features()) {
        names.push_back(feature.symbol);
    }
    for (auto name : names) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune
