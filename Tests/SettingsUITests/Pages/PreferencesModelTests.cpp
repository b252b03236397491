#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "SettingsUI/Pages/Preferences/PreferencesModel.hpp"
#include "SettingsUI/Pages/Preferences/RecognitionConsentSheet.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

using State = PermissionGrantState;

struct PreferencesPageTest : ::testing::Test {
    SettingsStoreHarness h;
};

TEST_F(PreferencesPageTest, TogglesWriteTheirFieldAndPersistOnlyRealChanges) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    auto rows = model.pathMemoryToggles();
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_TRUE(rows[0].isOn);

    model.setToggle(rows[0].field, false);
    EXPECT_FALSE(store.settings().enableAutoJump);
    EXPECT_FALSE(model.pathMemoryToggles()[0].isOn);
    ASSERT_EQ(h.settingsChanges.size(), 1U);

    for (const auto& row : model.generalToggles()) {
        model.setToggle(row.field, row.isOn);  // the value already selected
    }
    model.setHUDEdge(store.settings().hudEdge);
    model.setLanguage(store.settings().appLanguage);
    EXPECT_EQ(h.settingsChanges.size(), 1U);

    model.setToggle(&AppSettings::verboseLogging, true);
    model.setHUDEdge(AppSettings::HUDEdge::bottom);
    model.setRecentFolderLimit(1);
    EXPECT_TRUE(store.settings().verboseLogging);
    EXPECT_EQ(store.settings().hudEdge, AppSettings::HUDEdge::bottom);
    EXPECT_EQ(store.settings().recentFolderLimit, 1);
    EXPECT_EQ(h.settingsChanges.size(), 4U);
}

TEST_F(PreferencesPageTest, PickersListTheirOptionsInPageOrder) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    auto edges = model.hudEdgePicker();
    ASSERT_EQ(edges.options.size(), 3U);
    EXPECT_EQ(edges.options[0].value, AppSettings::HUDEdge::automatic);
    EXPECT_EQ(edges.options[0].title, "Automatic");
    EXPECT_EQ(edges.selected, AppSettings::HUDEdge::automatic);

    auto limits = model.recentFolderLimitPicker();
    ASSERT_EQ(limits.options.size(), 3U);
    EXPECT_EQ(limits.options[0].value, 1);
    EXPECT_EQ(limits.options[2].value, 3);

    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    auto languages = model.languagePicker();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    ASSERT_EQ(languages.options.size(), 3U);
    EXPECT_EQ(languages.options[0].title, "跟随系统");
    EXPECT_EQ(languages.options[1].title, "English");
    EXPECT_EQ(languages.options[2].title, "简体中文");
}

TEST_F(PreferencesPageTest, TypingGuardSliderHasTwentyFourTenthsAndOneDecimalLabel) {
    // As the program does (Qt takes the process locale from the environment), so that a
    // run under a decimal-comma locale shows whether the label depends on it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    auto& store = h.makeStore();
    PreferencesModel model(store);
    EXPECT_EQ(model.typingGuardValueLabel(), "0.8s");
    EXPECT_EQ(model.typingGuardPosition(), 6);

    model.setTypingGuardPosition(PreferencesModel::typingGuardPositions - 1);
    EXPECT_DOUBLE_EQ(store.settings().typingGuardInterval, 2.5);
    EXPECT_EQ(model.typingGuardValueLabel(), "2.5s");
    model.setTypingGuardPosition(1);
    EXPECT_EQ(store.settings().typingGuardInterval, 0.3);

    model.setTypingGuardPosition(-4);  // beyond the end: the end itself
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(model.typingGuardValueLabel(), "0.2 秒");
    WayruneL10n::shared().setLanguage(AppLanguage::english);

    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(PreferencesPageTest, TypingGuardHandleStaysOnTheSliderForAnyStoredValue) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    const int last = PreferencesModel::typingGuardPositions - 1;
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {99, last}, {3e8, last}, {1e300, last},     {inf, last},
        {-3e8, 0},  {-inf, 0},   {std::nan(""), 0},
    };
    for (const auto& [stored, position] : cases) {
        store.updateSettings([stored](AppSettings& s) { s.typingGuardInterval = stored; });
        EXPECT_EQ(model.typingGuardPosition(), position) << stored;
    }
}

TEST_F(PreferencesPageTest, FloatingBarNoteOnlyWhileHiddenWithAutoJump) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    const struct {
        bool showHUD, autoJump, note;
    } cases[] = {
        {true, true, false}, {false, true, true}, {false, false, false}, {true, false, false}};
    for (const auto& c : cases) {
        store.updateSettings([&](AppSettings& s) {
            s.showHUD = c.showHUD;
            s.enableAutoJump = c.autoJump;
        });
        EXPECT_EQ(model.showsFloatingBarNote(), c.note) << c.showHUD << c.autoJump;
    }
}

TEST_F(PreferencesPageTest, SwitchingRecognitionOnOnlyOpensTheConsentSheet) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    model.setRecognition(true);
    h.loop.runUntilIdle();
    EXPECT_TRUE(model.isShowingConsent());
    EXPECT_FALSE(model.isRecognitionOn());
    EXPECT_FALSE(store.settings().enableWeChatOCR);
    EXPECT_TRUE(h.permissions.requestCalls.empty());

    // The plain toggle path cannot bypass the sheet either.
    model.declineConsent();
    model.setToggle(&AppSettings::enableWeChatOCR, true);
    EXPECT_TRUE(model.isShowingConsent());
    EXPECT_FALSE(store.settings().enableWeChatOCR);

    // Each page starts with the sheet closed.
    EXPECT_FALSE(PreferencesModel(store).isShowingConsent());
}

TEST_F(PreferencesPageTest, DeclineChangesNothingAndAcceptEnablesOnce) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    model.setRecognition(true);
    model.declineConsent();
    h.loop.runUntilIdle();
    EXPECT_FALSE(model.isShowingConsent());
    EXPECT_FALSE(store.settings().enableWeChatOCR);
    EXPECT_TRUE(h.permissions.requestCalls.empty());
    EXPECT_TRUE(h.settingsChanges.empty());

    model.setRecognition(true);
    model.acceptConsent();
    model.acceptConsent();  // a second press of the closing sheet
    EXPECT_FALSE(model.isShowingConsent());
    h.loop.runUntilIdle();
    EXPECT_TRUE(store.settings().enableWeChatOCR);
    EXPECT_EQ(h.permissions.requestCalls, std::vector{PermissionKind::screenRecording});
    ASSERT_TRUE(store.banner->has_value());
    EXPECT_EQ((*store.banner)->style, StatusBanner::Style::success);
}

TEST_F(PreferencesPageTest, ScreenRecordingRowFollowsTheSettingAndTheReport) {
    auto& store = h.makeStore();
    PreferencesModel model(store);
    EXPECT_FALSE(model.showsScreenRecordingRow());

    store.updateSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    for (auto state : {State::granted, State::denied, State::notDetermined, State::notRequired,
                       State::unknown}) {
        h.permissions.states[PermissionKind::screenRecording] = state;
        h.run(store.refreshPermissions());
        EXPECT_TRUE(model.showsScreenRecordingRow());
        EXPECT_EQ(model.screenRecordingBadge(), SettingsFormatters::permissionBadge(state));
        EXPECT_EQ(model.showsScreenRecordingButtons(), state != State::granted);
    }

    model.requestScreenRecording();
    model.openScreenRecordingSettings();
    h.loop.runUntilIdle();
    EXPECT_EQ(h.permissions.requestCalls, std::vector{PermissionKind::screenRecording});
    EXPECT_EQ(h.permissions.openSettingsCalls, std::vector{PermissionKind::screenRecording});

    model.setRecognition(false);
    h.loop.runUntilIdle();
    EXPECT_FALSE(store.settings().enableWeChatOCR);
    EXPECT_FALSE(model.showsScreenRecordingRow());
}

TEST_F(PreferencesPageTest, ConsentSheetSymbolsAreInTheCatalogue) {
    std::vector<std::string_view> names{RecognitionConsentSheet::headerSymbol};
    for (const auto& bullet : RecognitionConsentSheet::bullets()) {
        names.push_back(bullet.symbol);
    }
    ASSERT_EQ(names.size(), 4U);
    for (auto name : names) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune
