#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

using Style = StatusBanner::Style;
using Kind = BlacklistEntry::Kind;

MemoryRule domainRule(bool pinned) {
    MemoryRule r;
    r.id = SequentialUuidGenerator::uuidNumber(500);
    r.contextKey = ContextKey::domain("docs.example.com");
    r.action = PanelActionType::save;
    r.folderPath = "/home/user/Docs";
    r.isPinned = pinned;
    return r;
}

class SettingsStoreActionsTest : public ::testing::Test {
protected:
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();

    std::string bannerText() const {
        return store.banner->has_value() ? store.banner.get()->message : "<none>";
    }
    Style bannerStyle() const { return store.banner.get()->style; }
};

// ---- Storage safe mode ----

TEST(SettingsStoreSafeModeTest, EveryActionIsRefusedBeforeAnythingElse) {
    SettingsStoreHarness h;
    h.storageDegraded = true;
    auto& store = h.makeStore();
    const std::string refusal =
        "Storage safe mode (read-only): primary database could not be opened, so changes "
        "cannot be saved permanently.";
    std::vector<Task<void>> actions;
    actions.push_back(store.addFavorite("/home/user", std::nullopt));
    actions.push_back(store.removeFavorite(Uuid{}));
    actions.push_back(store.addBlacklistEntry(Kind::app, "   ", ""));  // empty, still refused
    actions.push_back(store.removeBlacklistEntry(Uuid{}));
    actions.push_back(store.togglePin(domainRule(false)));
    actions.push_back(store.deleteRule(Uuid{}));
    actions.push_back(store.promoteToPathPrefix(domainRule(false), "x"));
    actions.push_back(store.resetAllData());
    for (auto& action : actions) {
        store.banner = std::nullopt;
        h.run(std::move(action));
        ASSERT_TRUE(store.banner->has_value());
        EXPECT_EQ(store.banner.get()->style, Style::error);
        EXPECT_EQ(store.banner.get()->message, refusal);
    }
    EXPECT_TRUE(h.memory.calls.empty());
}

TEST(SettingsStoreSafeModeTest, ExportIsRefusedWithAWarningNamingSafeMode) {
    SettingsStoreHarness h;
    h.storageDegraded = true;
    auto& store = h.makeStore();
    EXPECT_EQ(h.run(store.exportRulesJSON()), std::nullopt);
    EXPECT_EQ(store.banner.get()->style, Style::warning);
    EXPECT_NE(store.banner.get()->message.find("safe mode"), std::string::npos);
    EXPECT_TRUE(h.memory.exportVersions.empty());
}

TEST(SettingsStoreSafeModeTest, ImportShowsTheStorageErrorAndFailsWithIt) {
    SettingsStoreHarness h;
    h.storageDegraded = true;
    auto& store = h.makeStore();
    const std::string message =
        "Storage safe mode is read-only; restore primary database access before importing.";
    try {
        h.run(store.importRulesJSON("{}", ImportStrategy::replaceAll));
        FAIL() << "the import must fail";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error, WayruneError::storage(message));
    }
    EXPECT_EQ(store.banner.get()->message, "Local storage error (" + message + ")");
    EXPECT_TRUE(h.memory.importCalls.empty());
}

// ---- Favourites ----

TEST_F(SettingsStoreActionsTest, ANewFavoriteGoesAfterTheLargestSortOrder) {
    h.run(store.addFavorite("/home/user/Reports/", std::nullopt));
    ASSERT_EQ(h.memory.addedFavorites.size(), 1U);
    EXPECT_EQ(h.memory.addedFavorites[0].sortOrder, 0);
    EXPECT_EQ(h.memory.addedFavorites[0].path, "/home/user/Reports");
    EXPECT_EQ(h.memory.addedFavorites[0].displayName, "Reports");
    EXPECT_EQ(bannerText(), "Added to Favorites: Reports");
    EXPECT_EQ(h.memory.calls, (std::vector<std::string>{"addFavorite", "favorites", "blacklist"}));

    std::vector<FavoriteFolder> existing;
    for (std::int64_t order : {0, 5, 2}) {
        existing.emplace_back(h.uuids.next(), "/f" + std::to_string(order), std::nullopt, order, 0);
    }
    store.favorites = existing;
    h.run(store.addFavorite("/home/user/Tax", std::string("Taxes")));
    EXPECT_EQ(h.memory.addedFavorites[1].sortOrder, 6);
    EXPECT_EQ(bannerText(), "Added to Favorites: Taxes");
}

TEST_F(SettingsStoreActionsTest, AWhiteSpacePathDoesNothingVisible) {
    h.run(store.addFavorite(" \t ", std::nullopt));
    EXPECT_TRUE(h.memory.calls.empty());
    EXPECT_FALSE(store.banner->has_value());
}

TEST_F(SettingsStoreActionsTest, AFailedCallShowsItsPrefixAndRefreshesNothing) {
    h.memory.addFavoriteReply.throws(WayruneError::invalidInput("path must be absolute"));
    h.run(store.addFavorite("/x", std::nullopt));
    EXPECT_EQ(bannerStyle(), Style::error);
    EXPECT_EQ(bannerText(), "Failed to add favorite: Invalid input (path must be absolute)");
    EXPECT_EQ(h.memory.calls, (std::vector<std::string>{"addFavorite"}));

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    h.memory.removeFavoriteReply.throws(WayruneError::storage("locked"));
    h.run(store.removeFavorite(Uuid{}));
    EXPECT_EQ(bannerText(), "移除收藏夹失败：本地存储异常（locked）");
}

TEST_F(SettingsStoreActionsTest, AFailingRefreshIsReplacedByTheSuccessBanner) {
    h.memory.favoritesReply.throws(WayruneError::storage("busy"));
    h.run(store.removeFavorite(Uuid{}));
    EXPECT_EQ(bannerStyle(), Style::info);
    EXPECT_EQ(bannerText(), "Removed from Favorites");
}

// ---- Blacklist ----

struct BlacklistCase {
    const char* name;
    Kind kind;
    const char* value;
    const char* stored;
};

class BlacklistNormalisationTest : public SettingsStoreActionsTest,
                                   public ::testing::WithParamInterface<BlacklistCase> {};

TEST_P(BlacklistNormalisationTest, StoresTheCanonicalValueAndNamesIt) {
    const auto& c = GetParam();
    h.run(store.addBlacklistEntry(c.kind, c.value, "  com.example.app \n"));
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    const auto& entry = h.memory.addedBlacklistEntries[0];
    EXPECT_EQ(entry.value, c.stored);
    EXPECT_EQ(entry.scope, "com.example.app");
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(bannerText(), std::string("Added to Blacklist: ") + c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BlacklistNormalisationTest,
    ::testing::Values(
        BlacklistCase{"domainFromAddress", Kind::domain, " https://WWW.Bank.Example.com/login?x=1 ",
                      "bank.example.com"},
        BlacklistCase{"bareHost", Kind::domain, "Mail.Example.ORG.", "mail.example.org"},
        BlacklistCase{"contact", Kind::contact, "  Finance\u200B   Team ", "Finance Team"},
        BlacklistCase{"folderAbsolute", Kind::folderPrefix, "/srv/private/", "/srv/private"},
        BlacklistCase{"app", Kind::app, " com.apple.TextEdit ", "com.apple.TextEdit"},
        BlacklistCase{"contextKey", Kind::contextKey, "domain||example.com",
                      "domain||example.com"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreActionsTest, AnEmptyBlacklistValueIsRefusedWithAWarning) {
    h.run(store.addBlacklistEntry(Kind::domain, " \n ", ""));
    EXPECT_EQ(bannerStyle(), Style::warning);
    EXPECT_EQ(bannerText(), "Enter a value to ignore");
    EXPECT_TRUE(h.memory.calls.empty());
}

TEST_F(SettingsStoreActionsTest,
       ARelativeFolderPrefixIsRefusedNotResolvedAgainstTheWorkingDirectory) {
    for (const char* relative : {"Documents/Tax", "./Private", "../x"}) {
        store.banner = std::nullopt;
        h.run(store.addBlacklistEntry(Kind::folderPrefix, relative, ""));
        EXPECT_EQ(bannerStyle(), Style::warning) << relative;
    }
    EXPECT_TRUE(h.memory.calls.empty());

    h.run(store.addBlacklistEntry(Kind::folderPrefix, "~/Private", ""));
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    EXPECT_TRUE(h.memory.addedBlacklistEntries[0].value.starts_with('/'));
    EXPECT_TRUE(h.memory.addedBlacklistEntries[0].value.ends_with("/Private"));
}

TEST_F(SettingsStoreActionsTest, AValueThatNormalisesToNothingReachesTheMemoryStoresRefusal) {
    h.memory.addBlacklistEntryReply.throws(WayruneError::invalidInput("empty domain"));
    h.run(store.addBlacklistEntry(Kind::domain, "...", ""));
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].value, "");
    EXPECT_EQ(bannerText(), "Failed to add blacklist entry: Invalid input (empty domain)");
}

TEST_F(SettingsStoreActionsTest, RemovingABlacklistEntryRefreshesBothLists) {
    h.run(store.removeBlacklistEntry(SequentialUuidGenerator::uuidNumber(77)));
    EXPECT_EQ(h.memory.removedBlacklistEntryIDs,
              (std::vector<Uuid>{SequentialUuidGenerator::uuidNumber(77)}));
    EXPECT_EQ(bannerText(), "Blacklist entry removed");
}

// ---- Rules ----

TEST_F(SettingsStoreActionsTest, PinningFollowsTheCallersCopyOfTheRule) {
    h.run(store.togglePin(domainRule(false)));
    EXPECT_TRUE(h.memory.setPinnedCalls.back().pinned);
    EXPECT_EQ(bannerText(), "Pinned rule “docs.example.com”");
    EXPECT_EQ(h.memory.calls, (std::vector<std::string>{"setPinned", "allRules", "recentFolders"}));

    h.run(store.togglePin(domainRule(true)));
    EXPECT_FALSE(h.memory.setPinnedCalls.back().pinned);
    EXPECT_EQ(bannerText(), "Rule unpinned");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    h.run(store.togglePin(domainRule(false)));
    EXPECT_EQ(bannerText(), "已钉选规则「docs.example.com」");
}

TEST_F(SettingsStoreActionsTest, DeletingTheSelectedRuleLeavesTheSelectionToThePage) {
    const auto rule = domainRule(false);
    store.selectedRuleID = rule.id;
    h.run(store.deleteRule(rule.id));
    EXPECT_EQ(store.selectedRuleID.get(), rule.id);
    EXPECT_EQ(bannerText(), "Path rule deleted");
}

TEST_F(SettingsStoreActionsTest, APrefixWithoutAPathSegmentIsRefused) {
    for (const char* prefix : {"docs.example.com", "docs.example.com/", "  "}) {
        h.run(store.promoteToPathPrefix(domainRule(false), prefix));
        EXPECT_EQ(bannerStyle(), Style::warning) << prefix;
        EXPECT_TRUE(bannerText().starts_with("Enter a prefix with a path segment, e.g. "));
    }
    EXPECT_TRUE(h.memory.promoteCalls.empty());

    h.run(store.promoteToPathPrefix(domainRule(false), "https://Docs.Example.com/Guide/"));
    ASSERT_EQ(h.memory.promoteCalls.size(), 1U);
    EXPECT_EQ(h.memory.promoteCalls[0].prefix, "docs.example.com/Guide");
    EXPECT_EQ(bannerText(), "Promoted to URL path-prefix rule: docs.example.com/Guide");

    h.memory.promoteReply.throws(WayruneError::invalidInput("host outside the rule"));
    h.run(store.promoteToPathPrefix(domainRule(false), "other.example/a"));
    EXPECT_EQ(bannerText(),
              "Failed to promote URL path prefix: Invalid input (host outside the rule)");
}

TEST_F(SettingsStoreActionsTest, ResettingRefreshesEverythingAndWarns) {
    h.run(store.resetAllData());
    EXPECT_EQ(h.memory.calls, (std::vector<std::string>{"resetAll", "allRules", "recentFolders",
                                                        "favorites", "blacklist"}));
    EXPECT_EQ(bannerStyle(), Style::warning);
    EXPECT_EQ(bannerText(), "All local rules, favorites, and blacklist entries have been reset");
}

// ---- Backups ----

TEST_F(SettingsStoreActionsTest, ExportedJSONIsIndentedSortedWithISODatesAndImportsBack) {
    RuleExportBundle bundle;
    bundle.exportedAt = 1'700'000'000;
    bundle.appVersion = "1.4.0";
    auto rule = domainRule(true);
    rule.createdAt = 1'600'000'000;
    rule.lastUsedAt = 1'650'000'000;
    bundle.rules = {rule};
    h.memory.exportReply.returns(bundle);

    const auto data = h.run(store.exportRulesJSON());
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(h.memory.exportVersions, (std::vector<std::string>{"1.4.0"}));
    EXPECT_NE(data->find("\n  "), std::string::npos);
    EXPECT_NE(data->find("\"exportedAt\": \"2023-11-14T22:13:20Z\""), std::string::npos);
    EXPECT_LT(data->find("\"appVersion\""), data->find("\"blacklist\""));
    EXPECT_FALSE(store.banner->has_value());

    h.memory.importReply.returns(ImportSummary{2, 1, 3, 4, 5});
    const auto summary = h.run(store.importRulesJSON(*data, ImportStrategy::mergePreferImported));
    EXPECT_EQ(summary, (ImportSummary{2, 1, 3, 4, 5}));
    ASSERT_EQ(h.memory.importCalls.size(), 1U);
    EXPECT_EQ(h.memory.importCalls[0].bundle, bundle);
    EXPECT_EQ(h.memory.importCalls[0].strategy, ImportStrategy::mergePreferImported);
    EXPECT_EQ(bannerText(),
              "Import complete: +2 rules, 1 updated, 3 skipped, +4 favorites, +5 ignored");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    h.run(store.importRulesJSON(*data, ImportStrategy::mergeKeepExisting));
    EXPECT_EQ(bannerText(), "导入完成：新增规则 2，更新 1，跳过 3，收藏 +4，黑名单 +5");
}

TEST_F(SettingsStoreActionsTest, BackupFailuresReachTheCallerWithoutABanner) {
    h.memory.exportReply.throws(WayruneError::storage("disk full"));
    EXPECT_THROW(h.run(store.exportRulesJSON()), WayruneError);

    EXPECT_THROW(h.run(store.importRulesJSON("not json", ImportStrategy::replaceAll)),
                 WayruneError);
    EXPECT_TRUE(h.memory.importCalls.empty());

    h.memory.importReply.throws(WayruneError::unsupported("schema version 2"));
    RuleExportBundle empty;
    EXPECT_THROW(h.run(store.importRulesJSON(empty.toBackupJSON(), ImportStrategy::replaceAll)),
                 WayruneError);
    EXPECT_FALSE(store.banner->has_value());
    EXPECT_TRUE(h.memory.recentFolderLimits.empty()) << "no refresh after a failed import";
}

}  // namespace
}  // namespace wayrune
