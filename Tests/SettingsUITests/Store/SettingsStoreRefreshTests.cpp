#include <gtest/gtest.h>

#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

using Style = StatusBanner::Style;

MemoryRule rule(std::uint64_t n, bool pinned, double lastUsed, std::int64_t hits) {
    MemoryRule r;
    r.id = SequentialUuidGenerator::uuidNumber(1000 + n);
    r.contextKey = ContextKey::domain("site" + std::to_string(n) + ".example");
    r.action = PanelActionType::save;
    r.folderPath = "/home/user/Folder" + std::to_string(n);
    r.isPinned = pinned;
    r.lastUsedAt = lastUsed;
    r.hitCount = hits;
    return r;
}

std::vector<Uuid> ids(const std::vector<MemoryRule>& rules) {
    std::vector<Uuid> result;
    for (const auto& r : rules) {
        result.push_back(r.id);
    }
    return result;
}

class SettingsStoreRefreshTest : public ::testing::Test {
protected:
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
};

TEST_F(SettingsStoreRefreshTest, KeepsTheListsInTheirFixedOrders) {
    // Memory-store order, which the stable sort keeps for exact ties: 5 before 6.
    h.memory.allRulesReply.returns({rule(1, false, 100, 9), rule(2, true, 50, 1),
                                    rule(3, false, 200, 1), rule(5, false, 100, 3),
                                    rule(6, false, 100, 3), rule(4, true, 80, 1)});
    FavoriteFolder a(h.uuids.next(), "/a", std::nullopt, 5, 10);
    FavoriteFolder b(h.uuids.next(), "/b", std::nullopt, 0, 20);
    FavoriteFolder c(h.uuids.next(), "/c", std::nullopt, 5, 5);
    h.memory.favoritesReply.returns({a, b, c});
    BlacklistEntry old{h.uuids.next(), BlacklistEntry::Kind::app, "x", "", 10};
    BlacklistEntry recent{h.uuids.next(), BlacklistEntry::Kind::app, "y", "", 30};
    h.memory.blacklistReply.returns({old, recent});

    h.run(store.refreshRules());
    h.run(store.refreshFavoritesAndBlacklist());

    EXPECT_EQ(ids(*store.rules),
              ids({rule(4, true, 80, 1), rule(2, true, 50, 1), rule(3, false, 200, 1),
                   rule(1, false, 100, 9), rule(5, false, 100, 3), rule(6, false, 100, 3)}));
    EXPECT_EQ(*store.favorites, (std::vector<FavoriteFolder>{b, a, c}));
    EXPECT_EQ(*store.blacklist, (std::vector<BlacklistEntry>{recent, old}));
    EXPECT_EQ(h.memory.recentFolderLimits, (std::vector<std::int64_t>{5}));
}

TEST_F(SettingsStoreRefreshTest, AFailingRuleLoadStopsOnlyItselfDuringRefreshAll) {
    store.rules = std::vector<MemoryRule>{rule(9, false, 1, 1)};
    h.memory.allRulesReply.throws(WayruneError::storage("disk I/O error"));
    FavoriteFolder favorite(h.uuids.next(), "/fav", std::nullopt, 0, 0);
    h.memory.favoritesReply.returns({favorite});
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    std::vector<bool> refreshing;
    auto subscription = store.isRefreshing.subscribe([&](bool v) { refreshing.push_back(v); });

    h.run(store.refreshAll());

    ASSERT_TRUE(store.banner->has_value());
    EXPECT_EQ(store.banner.get()->style, Style::error);
    EXPECT_EQ(store.banner.get()->message,
              "Failed to load path rules: Local storage error (disk I/O error)");
    EXPECT_EQ(store.rules->size(), 1U) << "the old list stays";
    EXPECT_EQ(*store.favorites, (std::vector<FavoriteFolder>{favorite}));
    EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::accessibility),
              PermissionGrantState::denied);
    EXPECT_EQ(refreshing, (std::vector<bool>{true, false}));
}

TEST_F(SettingsStoreRefreshTest, RefreshAllEndsOnlyAfterItsSlowestChild) {
    h.memory.favoritesReply.hold();
    auto running = spawn(h.loop, store.refreshAll());
    h.loop.runUntilIdle();
    EXPECT_TRUE(*store.isRefreshing);
    EXPECT_FALSE(running.isDone());
    h.memory.favoritesReply.resolveNext({});
    h.loop.runUntilIdle();
    EXPECT_TRUE(running.isDone());
    EXPECT_FALSE(*store.isRefreshing);
}

TEST_F(SettingsStoreRefreshTest, FailingRecentFoldersGiveAnEmptyListWithoutABanner) {
    store.recentFolders = std::vector<FolderCandidate>(2);
    h.memory.recentFoldersReply.throws(WayruneError::storage("locked"));
    h.run(store.refreshRules());
    EXPECT_TRUE(store.recentFolders->empty());
    EXPECT_FALSE(store.banner->has_value());
}

TEST_F(SettingsStoreRefreshTest, AFailingBlacklistKeepsItsListButNotTheFavoritesLoadedBefore) {
    BlacklistEntry kept{h.uuids.next(), BlacklistEntry::Kind::domain, "bank.example", "", 1};
    store.blacklist = std::vector<BlacklistEntry>{kept};
    FavoriteFolder favorite(h.uuids.next(), "/fav", std::nullopt, 0, 0);
    h.memory.favoritesReply.returns({favorite});
    h.memory.blacklistReply.throws(WayruneError::storage("corrupt"));

    h.run(store.refreshFavoritesAndBlacklist());

    EXPECT_EQ(*store.favorites, (std::vector<FavoriteFolder>{favorite}));
    EXPECT_EQ(*store.blacklist, (std::vector<BlacklistEntry>{kept}));
    EXPECT_EQ(store.banner.get()->message,
              "Failed to load favorites and blacklist: Local storage error (corrupt)");
}

TEST_F(SettingsStoreRefreshTest, TheListAssignedLastWins) {
    h.memory.allRulesReply.hold();
    auto first = spawn(h.loop, store.refreshRules());
    auto second = spawn(h.loop, store.refreshRules());
    h.loop.runUntilIdle();
    ASSERT_EQ(h.memory.allRulesReply.pendingCount(), 2U);
    h.memory.allRulesReply.resolveNext({rule(1, false, 1, 1)});  // the first call's answer
    h.loop.runUntilIdle();
    h.memory.allRulesReply.resolveNext({rule(2, false, 1, 1), rule(3, false, 1, 1)});
    h.loop.runUntilIdle();
    EXPECT_EQ(store.rules->size(), 2U);
    EXPECT_TRUE(first.isDone() && second.isDone());
}

TEST_F(SettingsStoreRefreshTest, CorePermissionsReadyIsToldOncePerTransition) {
    h.run(store.refreshPermissions());
    EXPECT_EQ(h.corePermissionReadyCalls, 1);
    h.run(store.refreshPermissions());
    EXPECT_EQ(h.corePermissionReadyCalls, 1) << "still granted: not again";

    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    h.run(store.refreshPermissions());
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::granted;
    h.run(store.refreshPermissions());
    EXPECT_EQ(h.corePermissionReadyCalls, 2) << "granted again after it went missing";
    EXPECT_EQ(h.permissions.reportCalls.back(), store.settings());
}

TEST_F(SettingsStoreRefreshTest, RequestingAPermissionRefreshesTheReport) {
    h.permissions.states[PermissionKind::automation] = PermissionGrantState::notDetermined;
    h.permissions.grantOnRequest[PermissionKind::automation] = PermissionGrantState::granted;
    h.run(store.requestPermission(PermissionKind::automation));
    EXPECT_EQ(h.permissions.requestCalls,
              (std::vector<PermissionKind>{PermissionKind::automation}));
    EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::automation),
              PermissionGrantState::granted);

    h.run(store.openSystemSettings(PermissionKind::screenRecording));
    EXPECT_EQ(h.permissions.openSettingsCalls,
              (std::vector<PermissionKind>{PermissionKind::screenRecording}));
}

TEST_F(SettingsStoreRefreshTest, EnablingRecognitionThatIsAlreadyOnStillAsksAndReports) {
    store.updateSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    h.settingsChanges.clear();
    h.run(store.enableWeChatOCRAfterConsent());
    EXPECT_TRUE(h.settingsChanges.empty());
    EXPECT_EQ(h.permissions.requestCalls,
              (std::vector<PermissionKind>{PermissionKind::screenRecording}));
    EXPECT_EQ(store.banner.get()->style, Style::success);
    EXPECT_EQ(store.banner.get()->message, "Enabled on-device WeChat / WeCom / Lark title OCR");
}

TEST_F(SettingsStoreRefreshTest, TheRequestsAnswerDecidesTheBannerNotTheRefreshedReport) {
    h.permissions.requestReply.returns(PermissionGrantState::notDetermined);
    h.run(store.enableWeChatOCRAfterConsent());
    EXPECT_TRUE(store.settings().enableWeChatOCR);
    ASSERT_EQ(h.settingsChanges.size(), 1U);
    EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::screenRecording),
              PermissionGrantState::granted);
    EXPECT_EQ(store.banner.get()->style, Style::warning);
}

TEST_F(SettingsStoreRefreshTest, DisablingRecognitionAlwaysReportsIt) {
    h.run(store.disableWeChatOCR());
    EXPECT_TRUE(h.settingsChanges.empty());
    EXPECT_EQ(h.permissions.reportCalls.size(), 1U);
    EXPECT_EQ(store.banner.get()->style, Style::info);
    EXPECT_EQ(store.banner.get()->message, "Disabled on-device WeChat / WeCom / Lark OCR");
}

TEST_F(SettingsStoreRefreshTest, AnAvailableUpdateIsAnnouncedInEitherLanguage) {
    UpdateCheckResult result;
    result.currentVersion = "1.4.0";
    result.latestVersion = "1.5.0";
    result.isUpdateAvailable = true;
    h.updates.checkReply.returns(result);

    h.run(store.checkForUpdates());
    EXPECT_EQ(h.updates.checkCalls, (std::vector<std::string>{"1.4.0"}));
    EXPECT_EQ(store.updateResult.get(), result);
    EXPECT_EQ(store.banner.get()->message, "New version v1.5.0 available");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    h.run(store.checkForUpdates());
    EXPECT_EQ(store.banner.get()->message, "发现新版本 v1.5.0");

    result.isUpdateAvailable = false;
    h.updates.checkReply.returns(result);
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    h.run(store.checkForUpdates());
    EXPECT_EQ(store.banner.get()->style, Style::info);
    EXPECT_EQ(store.banner.get()->message, "You're up to date (v1.4.0)");
}

TEST_F(SettingsStoreRefreshTest, AFailedCheckKeepsThePreviousResult) {
    UpdateCheckResult previous;
    previous.latestVersion = "1.4.0";
    store.updateResult = previous;
    h.updates.checkReply.throws(WayruneError::network("offline"));
    h.run(store.checkForUpdates());
    EXPECT_EQ(store.updateResult.get(), previous);
    EXPECT_EQ(store.banner.get()->style, Style::error);
    EXPECT_EQ(store.banner.get()->message, "Update check failed: Network error (offline)");
    EXPECT_FALSE(*store.isCheckingUpdates);
}

TEST_F(SettingsStoreRefreshTest, TheFirstOfTwoOverlappingChecksToFinishClearsTheBusyFlag) {
    h.updates.checkReply.hold();
    auto first = spawn(h.loop, store.checkForUpdates());
    auto second = spawn(h.loop, store.checkForUpdates());
    h.loop.runUntilIdle();
    EXPECT_TRUE(*store.isCheckingUpdates);
    h.updates.checkReply.resolveNext({});
    h.loop.runUntilIdle();
    EXPECT_TRUE(first.isDone());
    EXPECT_FALSE(second.isDone());
    EXPECT_FALSE(*store.isCheckingUpdates);
    h.updates.checkReply.resolveNext({});
    h.loop.runUntilIdle();
}

}  // namespace
}  // namespace wayrune
