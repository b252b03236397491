#include <gtest/gtest.h>

#include "SettingsUI/Pages/Overview/OverviewPermissionsModel.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/SymbolCatalog.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {
namespace {

using State = PermissionGrantState;

struct OverviewPageTest : ::testing::Test {
    SettingsStoreHarness h;

    PermissionRowContent row(SettingsStore& store, PermissionKind kind) {
        for (auto& r : OverviewPermissionsModel(store).permissionRows()) {
            if (r.kind == kind) {
                return r;
            }
        }
        ADD_FAILURE() << "no row";
        return {};
    }
};

TEST_F(OverviewPageTest, StatusPillFollowsTheFirstRuleThatHolds) {
    struct Case {
        bool degraded, paused, running, accessibilityGranted;
        std::string text;
        ThemeColor color;
    };
    const Case cases[] = {
        {true, true, true, true, "Storage Safe Mode", ThemeColor::red},
        {false, true, false, false, "Paused", ThemeColor::orange},
        {false, false, true, true, "Active", ThemeColor::green},
        {false, false, false, true, "Ready", ThemeColor::green},
        {false, false, true, false, "Accessibility Needed", ThemeColor::orange},
    };
    for (const auto& c : cases) {
        SettingsStoreHarness local;
        local.storageDegraded = c.degraded;
        local.permissions.states[PermissionKind::accessibility] =
            c.accessibilityGranted ? State::granted : State::denied;
        auto& store = local.makeStore();
        local.run(store.refreshPermissions());
        store.updateServiceStatus(c.running, c.paused);
        const auto pill = OverviewPermissionsModel(store).serviceStatusPill();
        EXPECT_EQ(pill.text, c.text);
        EXPECT_EQ(pill.color, c.color) << c.text;
    }
}

TEST_F(OverviewPageTest, SafeModeCardShowsThePathAndOnlyANonEmptyReason) {
    EXPECT_EQ(OverviewPermissionsModel(h.makeStore()).storageDegradedCard(), std::nullopt);

    for (std::optional<std::string> reason :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"disk I/O error"}}) {
        SettingsStoreHarness local;
        auto deps = local.dependencies();
        deps.isStorageDegraded = true;
        deps.storageDegradedReason = reason;
        auto card = OverviewPermissionsModel(local.makeStore(deps)).storageDegradedCard();
        ASSERT_TRUE(card.has_value());
        EXPECT_NE(card->message.find(WayruneConstants::applicationSupportDirectory().string() +
                                     "/memory.sqlite."),
                  std::string::npos);
        EXPECT_EQ(card->reason, reason && !reason->empty() ? reason : std::nullopt);
    }
}

TEST_F(OverviewPageTest, FiguresCountListsPinsAndSavedJumpsInBothLanguages) {
    auto& store = h.makeStore();
    auto cards = OverviewPermissionsModel(store).statCards();
    ASSERT_EQ(cards.size(), 3U);
    EXPECT_EQ(cards[0].value, "0");
    EXPECT_EQ(cards[0].footnote, "0 pinned · 0 jumps saved");
    EXPECT_EQ(cards[1].symbol, "star.fill");
    EXPECT_EQ(cards[2].tint, ThemeColor::secondary);

    MemoryRule pinned;
    pinned.isPinned = true;
    store.rules = {pinned, MemoryRule{}, MemoryRule{}};
    store.favorites = {FavoriteFolder{}};
    store.savedJumpsCount = 1234;
    cards = OverviewPermissionsModel(store).statCards();
    EXPECT_EQ(cards[0].value, "3");
    EXPECT_EQ(cards[0].footnote, "1 pinned · 1234 jumps saved");
    EXPECT_EQ(cards[1].value, "1");
    EXPECT_EQ(cards[2].value, "0");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    cards = OverviewPermissionsModel(store).statCards();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(cards[0].title, "已记忆规则");
    EXPECT_EQ(cards[0].footnote, "含 1 条钉选 · 已省 1234 次翻找");
}

// This desktop has no privacy pane to open and nothing that grants Automation: only the
// switch that turns Accessibility on is offered, and the row says what else is missing.
TEST_F(OverviewPageTest, OnlyButtonsThatDoSomethingShowAndTheRowNamesWhatIsMissing) {
    h.permissions.states[PermissionKind::automation] = State::notDetermined;
    auto& store = h.makeStore();
    h.run(store.refreshPermissions());

    auto accessibility = row(store, PermissionKind::accessibility);
    EXPECT_FALSE(accessibility.showsPrimaryAction);
    EXPECT_EQ(accessibility.badge, SettingsFormatters::permissionBadge(State::granted));
    EXPECT_EQ(accessibility.requirementTag.color, ThemeColor::blue);
    EXPECT_EQ(accessibility.missing, "");
    EXPECT_FALSE(row(store, PermissionKind::automation).showsPrimaryAction);

    h.permissions.states[PermissionKind::accessibility] = State::denied;
    h.permissions.accessibilityRequirements = "Assistive technologies are turned off.";
    h.run(store.refreshPermissions());
    accessibility = row(store, PermissionKind::accessibility);
    EXPECT_TRUE(accessibility.showsPrimaryAction);
    EXPECT_EQ(accessibility.primaryActionTitle, "Turn On Accessibility");
    EXPECT_EQ(accessibility.missing, "Assistive technologies are turned off.");
    for (const auto kind : allCases<PermissionKind>())
        EXPECT_FALSE(row(store, kind).showsOpenSettings) << toText(kind);
}

TEST_F(OverviewPageTest, ScreenRecordingRowFollowsMessengerRecognition) {
    auto& store = h.makeStore();
    h.run(store.refreshPermissions());  // the system has granted it

    auto off = row(store, PermissionKind::screenRecording);
    EXPECT_EQ(off.state, State::notRequired);
    EXPECT_EQ(off.badge, SettingsFormatters::permissionBadge(State::notRequired));
    EXPECT_EQ(off.primaryActionTitle, "Configure");
    EXPECT_TRUE(off.showsPrimaryAction);
    EXPECT_FALSE(off.showsOpenSettings);

    OverviewPermissionsModel(store).primaryAction(PermissionKind::screenRecording);
    h.loop.runUntilIdle();
    EXPECT_EQ(store.selectedSection.get(), SettingsSection::preferences);
    EXPECT_TRUE(h.permissions.requestCalls.empty());

    store.updateSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    auto on = row(store, PermissionKind::screenRecording);
    EXPECT_EQ(on.state, State::granted);
    EXPECT_FALSE(on.showsPrimaryAction);
}

TEST_F(OverviewPageTest, RequestAsksThenRefreshesAndSystemSettingsOnlyOpens) {
    h.permissions.states[PermissionKind::automation] = State::notDetermined;
    h.permissions.grantOnRequest[PermissionKind::automation] = State::granted;
    auto& store = h.makeStore();
    h.run(store.refreshPermissions());
    OverviewPermissionsModel model(store);

    model.primaryAction(PermissionKind::automation);
    h.loop.runUntilIdle();
    EXPECT_EQ(h.permissions.requestCalls, std::vector{PermissionKind::automation});
    EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::automation), State::granted);

    const auto reportsBefore = h.permissions.reportCalls.size();
    model.openSystemSettings(PermissionKind::accessibility);
    h.loop.runUntilIdle();
    EXPECT_EQ(h.permissions.openSettingsCalls, std::vector{PermissionKind::accessibility});
    EXPECT_EQ(h.permissions.reportCalls.size(), reportsBefore);
}

TEST_F(OverviewPageTest, RefreshIsDisabledWhileTheStoreRefreshes) {
    auto& store = h.makeStore();
    OverviewPermissionsModel model(store);
    h.permissions.reportReply.hold();
    model.refresh();
    h.loop.runUntilIdle();
    EXPECT_FALSE(model.isRefreshEnabled());
    h.permissions.reportReply.hold(false);
    h.permissions.reportReply.resolveNext(h.permissions.currentReport());
    h.loop.runUntilIdle();
    EXPECT_TRUE(model.isRefreshEnabled());
}

TEST_F(OverviewPageTest, AutomationTargetsAreSortedAndNamed) {
    auto& store = h.makeStore();
    EXPECT_TRUE(OverviewPermissionsModel(store).automationTargetPills().empty());

    h.permissions.automationTargets = {{"org.example.Unknown", State::denied},
                                       {"COM.APPLE.Finder", State::granted},
                                       {"com.google.Chrome", State::notDetermined}};
    h.run(store.refreshPermissions());
    auto pills = OverviewPermissionsModel(store).automationTargetPills();
    ASSERT_EQ(pills.size(), 3U);
    EXPECT_EQ(pills[0].text, "File Manager · Granted");
    EXPECT_EQ(pills[0].color, ThemeColor::green);
    EXPECT_EQ(pills[1].text, "Chrome · Not Granted");
    EXPECT_EQ(pills[2].text, "org.example.Unknown · Denied");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(OverviewPermissionsModel::automationTargetDisplayName("com.apple.FINDER"),
              "文件管理器");
    WayruneL10n::shared().setLanguage(AppLanguage::english);
}

TEST_F(OverviewPageTest, EverySymbolThePageNamesIsInTheCatalogue) {
    std::vector<std::string_view> names{OverviewPermissionsModel::refreshSymbol};
    for (bool degraded : {false, true}) {
        for (bool paused : {false, true}) {
            SettingsStoreHarness local;
            local.storageDegraded = degraded;
            local.permissions.states[PermissionKind::accessibility] = State::denied;
            auto& store = local.makeStore();
            store.updateServiceStatus(false, paused);
            names.push_back(OverviewPermissionsModel(store).serviceStatusPill().symbol);
        }
    }
    for (const auto& card : OverviewPermissionsModel(h.makeStore()).statCards()) {
        names.push_back(card.symbol);
    }
    for (auto name : names) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune
