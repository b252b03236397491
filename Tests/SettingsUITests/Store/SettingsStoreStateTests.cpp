#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

class SettingsStoreStateTest : public ::testing::Test {
protected:
    SettingsStoreHarness h;
};

TEST_F(SettingsStoreStateTest, StartsFromStoredValuesWithoutTouchingAnyService) {
    AppSettings stored;
    stored.showHUD = false;
    stored.appLanguage = AppLanguage::simplifiedChinese;
    h.defaults.setValue(SettingsStore::settingsDefaultsKey, nlohmann::json(stored));
    h.defaults.setValue(SettingsStore::onboardingDefaultsKey, true);
    h.defaults.setValue(WayruneUsageMetrics::autoJumpCountKey, 4);
    h.defaults.setValue(WayruneUsageMetrics::manualJumpCountKey, 2);

    auto& store = h.makeStore();

    EXPECT_EQ(store.settings(), stored);
    EXPECT_TRUE(WayruneL10n::shared().isChinese());
    EXPECT_TRUE(store.hasCompletedOnboarding());
    EXPECT_EQ(store.selectedSection.get(), SettingsSection::overview);
    EXPECT_EQ(*store.autoJumpsCount, 4);
    EXPECT_EQ(*store.manualJumpsCount, 2);
    EXPECT_EQ(*store.savedJumpsCount, 6);
    EXPECT_TRUE(h.settingsChanges.empty());
    EXPECT_TRUE(h.memory.calls.empty());
    EXPECT_TRUE(h.permissions.reportCalls.empty());
    EXPECT_FALSE(store.permissionReport->isCoreReady());
}

TEST_F(SettingsStoreStateTest, SeededReportNeedsScreenRecordingOnlyWithRecognitionOn) {
    for (bool recognition : {false, true}) {
        AppSettings stored;
        stored.enableWeChatOCR = recognition;
        h.defaults.setValue(SettingsStore::settingsDefaultsKey, nlohmann::json(stored));
        auto& store = h.makeStore();
        EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::screenRecording),
                  recognition ? PermissionGrantState::unknown : PermissionGrantState::notRequired);
        EXPECT_EQ(store.permissionReport->stateFor(PermissionKind::accessibility),
                  PermissionGrantState::unknown);
    }
}

TEST_F(SettingsStoreStateTest, GarbageStoredSettingsGiveDefaultsAndStayUntilAChange) {
    for (const auto& garbage : {nlohmann::json("not settings"), nlohmann::json{{"showHUD", 3}},
                                nlohmann::json{{"appLanguage", "klingon"}}}) {
        h.defaults.setValue(SettingsStore::settingsDefaultsKey, garbage);
        auto& store = h.makeStore();
        EXPECT_EQ(store.settings(), AppSettings::defaults());
        EXPECT_EQ(h.defaults.value(SettingsStore::settingsDefaultsKey), garbage);

        store.updateSettings([](AppSettings& s) { s.verboseLogging = true; });
        EXPECT_EQ(SettingsStore::loadSettings(h.defaults), store.settings());
    }
}

TEST_F(SettingsStoreStateTest, EqualWriteNotifiesButNeitherPersistsNorCallsBack) {
    auto& store = h.makeStore();
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);  // a stray change
    int notified = 0;
    auto subscription = store.subscribeSettings([&](const AppSettings&) { ++notified; });

    store.setSettings(store.settings());

    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(h.defaults.value(SettingsStore::settingsDefaultsKey).has_value());
    EXPECT_TRUE(h.settingsChanges.empty());
    EXPECT_TRUE(WayruneL10n::shared().isChinese()) << "an equal write must not set the language";
}

TEST_F(SettingsStoreStateTest, RealWriteSwitchesLanguageThenNotifiesThenPersistsThenCallsBack) {
    std::vector<std::string> events;
    SettingsDependencies custom = h.dependencies();
    custom.onSettingsChanged = [&](const AppSettings& s) {
        const bool persisted = SettingsStore::loadSettings(h.defaults) == s;
        events.push_back("callback " + L10n("en", "zh") + (persisted ? " persisted" : ""));
    };
    auto& store = h.makeStore(std::move(custom));
    auto subscription = store.subscribeSettings([&](const AppSettings& s) {
        const bool isNew = s.appLanguage == AppLanguage::simplifiedChinese;
        const bool persisted = SettingsStore::loadSettings(h.defaults) == s;
        events.push_back("notify " + L10n("en", "zh") + (isNew ? " new" : " old") +
                         (persisted ? " persisted" : ""));
    });

    store.updateSettings([](AppSettings& s) { s.appLanguage = AppLanguage::simplifiedChinese; });

    EXPECT_EQ(events, (std::vector<std::string>{"notify zh new", "callback zh persisted"}));
}

// A preferences store whose file cannot be written.
class UnwritableDefaults final : public KeyValueStore {
public:
    std::optional<nlohmann::json> value(const std::string&) const override { return std::nullopt; }
    void setValue(const std::string& key, const nlohmann::json&) override {
        throw WayruneError::storage("cannot write " + key);
    }
    void removeValue(const std::string&) override {}
};

TEST(SettingsStoreUnwritableTest, AFailedSaveStillAppliesTheChange) {
    SettingsStoreHarness h;
    UnwritableDefaults defaults;
    SettingsStore store(h.dependencies(), defaults,
                        SettingsStore::Runtime{h.loop, h.clock, h.uuids});
    store.updateSettings([](AppSettings& s) { s.appLanguage = AppLanguage::simplifiedChinese; });
    EXPECT_EQ(store.settings().appLanguage, AppLanguage::simplifiedChinese);
    EXPECT_TRUE(WayruneL10n::shared().isChinese());
    EXPECT_EQ(h.settingsChanges.size(), 1U);
    EXPECT_NO_THROW(store.completeOnboarding());
    EXPECT_TRUE(store.hasCompletedOnboarding());
}

TEST_F(SettingsStoreStateTest, EveryObservedAssignmentAlsoFiresChanged) {
    auto& store = h.makeStore();
    int field = 0;
    int any = 0;
    auto fieldSubscription = store.rules.subscribe([&](const auto&) { ++field; });
    auto anySubscription = store.changed.subscribe([&] { ++any; });
    store.rules = std::vector<MemoryRule>{};
    store.rules = std::vector<MemoryRule>{};
    store.selectedRuleID = std::nullopt;
    EXPECT_EQ(field, 2);
    EXPECT_EQ(any, 3);
}

TEST_F(SettingsStoreStateTest, OnboardingFlagIsStoredOnlyWhenItChanges) {
    auto& store = h.makeStore();
    store.completeOnboarding();
    EXPECT_TRUE(h.defaults.boolean(SettingsStore::onboardingDefaultsKey));
    EXPECT_EQ(h.onboardingCompletions, 1);

    h.defaults.removeValue(SettingsStore::onboardingDefaultsKey);
    store.completeOnboarding();
    EXPECT_FALSE(h.defaults.value(SettingsStore::onboardingDefaultsKey).has_value())
        << "completing again writes nothing";
    EXPECT_EQ(h.onboardingCompletions, 2) << "but the callback runs every time";
}

TEST_F(SettingsStoreStateTest, CountersStartFromZeroBelowOneAndPublishTheTotal) {
    h.defaults.setValue(WayruneUsageMetrics::autoJumpCountKey, -7);
    h.defaults.setValue(WayruneUsageMetrics::manualJumpCountKey, 3);
    auto& store = h.makeStore();
    store.recordAutoJump();
    EXPECT_EQ(*store.autoJumpsCount, 1);
    EXPECT_EQ(*store.savedJumpsCount, 4);
    store.recordManualJump();
    EXPECT_EQ(*store.manualJumpsCount, 4);
    EXPECT_EQ(*store.savedJumpsCount, 5);
    EXPECT_EQ(h.defaults.integer(WayruneUsageMetrics::manualJumpCountKey), 4);
}

TEST_F(SettingsStoreStateTest, SmallOperationsPassThrough) {
    auto& store = h.makeStore();
    store.updateServiceStatus(true, true);
    EXPECT_TRUE(*store.isServiceRunning);
    EXPECT_TRUE(*store.isServicePaused);

    store.setSelfDemoPanelActive(true);
    store.setSelfDemoPanelActive(false);
    EXPECT_EQ(h.selfDemoChanges, (std::vector<bool>{true, false}));

    UpdateCheckResult result;
    result.latestVersion = "2.0.0";
    result.isUpdateAvailable = true;
    store.isCheckingUpdates = true;
    store.applyBackgroundUpdateResult(result);
    EXPECT_EQ(store.updateResult.get(), result);
    EXPECT_TRUE(*store.isCheckingUpdates);
    EXPECT_FALSE(store.banner->has_value());
}

TEST_F(SettingsStoreStateTest, RefusesToStartWithoutItsServices) {
    SettingsDependencies missing = h.dependencies();
    missing.updateService = nullptr;
    EXPECT_THROW(h.makeStore(std::move(missing)), WayruneError);
}

TEST(SettingsSectionTest, SectionsAreInSidebarOrderAndReadBackFromTheirIdentifiers) {
    const auto sections = allSettingsSections();
    ASSERT_EQ(sections.size(), 4U);
    EXPECT_EQ(sections[1], SettingsSection::rules);
    for (auto section : sections) {
        EXPECT_EQ(enumFromText<SettingsSection>(id(section)), section);
        EXPECT_FALSE(symbolName(section).empty());
    }
    EXPECT_EQ(enumFromText<SettingsSection>("Rules"), std::nullopt);
    EXPECT_EQ(id(SettingsSection::favoritesAndBlacklist), "favoritesAndBlacklist");

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(title(SettingsSection::preferences), "偏好与 IM 识别");
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(title(SettingsSection::preferences), "Preferences & IM");
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune
