#include "WayruneApp/StatusMenu/StatusPresentation.hpp"

#include <gtest/gtest.h>

#include "WayruneApp/StatusMenu/MainMenuModel.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {
namespace {

struct StateCase {
    const char* name;
    std::optional<ServiceFlags> flags;
    ServiceState state;
    const char* english;
    const char* chinese;
    const char* symbol;
    const char* pauseEnglish;
};

class StatusPresentationTest : public ::testing::TestWithParam<StateCase> {
protected:
    ~StatusPresentationTest() override { WayruneL10n::shared().setLanguage(AppLanguage::system); }
};

TEST_P(StatusPresentationTest, StateTextsAndSymbol) {
    const auto& row = GetParam();
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    const auto english = makeStatusPresentation(row.flags, std::nullopt);
    EXPECT_EQ(english.state, row.state);
    EXPECT_EQ(english.statusText, row.english);
    EXPECT_EQ(english.symbolName, row.symbol);
    EXPECT_EQ(english.pauseTitle, row.pauseEnglish);
    EXPECT_EQ(english.drawnDisabled, row.state == ServiceState::paused);
    EXPECT_FALSE(english.updateTitle.has_value());
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(makeStatusPresentation(row.flags, std::nullopt).statusText, row.chinese);
}

INSTANTIATE_TEST_SUITE_P(
    States, StatusPresentationTest,
    ::testing::Values(
        StateCase{"Paused", ServiceFlags{true, false, false}, ServiceState::paused,
                  "Wayrune · Paused", "Wayrune · 已暂停", "folder.badge.minus",
                  "Resume Path Memory"},
        StateCase{"PausedWinsOverMissingPermission", ServiceFlags{true, true, false},
                  ServiceState::paused, "Wayrune · Paused", "Wayrune · 已暂停",
                  "folder.badge.minus", "Resume Path Memory"},
        StateCase{"AccessibilityRequired", ServiceFlags{false, true, false},
                  ServiceState::accessibilityRequired, "Wayrune · Accessibility Required",
                  "Wayrune · 需授予辅助功能权限", "exclamationmark.triangle", "Pause Path Memory"},
        StateCase{"Active", ServiceFlags{false, false, true}, ServiceState::active,
                  "Wayrune · Active", "Wayrune · 运行中", "folder.badge.gearshape",
                  "Pause Path Memory"},
        // The bridge failed to start for another reason: never shown as active.
        StateCase{"NotRunning", ServiceFlags{false, false, false}, ServiceState::notRunning,
                  "Wayrune · Not Running", "Wayrune · 未运行", "folder.badge.questionmark",
                  "Pause Path Memory"},
        StateCase{"NoCoordinator", std::nullopt, ServiceState::notRunning, "Wayrune · Not Running",
                  "Wayrune · 未运行", "folder.badge.questionmark", "Pause Path Memory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusPresentation, ChineseMenuTitlesAndUpdateItem) {
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    const auto shown = makeStatusPresentation(ServiceFlags{false, false, true}, "1.4.0");
    EXPECT_EQ(shown.statusText, "Wayrune · 运行中");
    EXPECT_EQ(shown.pauseTitle, "暂停路径记忆");
    EXPECT_EQ(shown.settingsTitle, "打开规则与设置…");
    EXPECT_EQ(shown.permissionsTitle, "权限诊断…");
    EXPECT_EQ(shown.onboardingTitle, "重新查看引导…");
    EXPECT_EQ(shown.aboutTitle, "关于 Wayrune");
    EXPECT_EQ(shown.quitTitle, "退出 Wayrune");
    EXPECT_EQ(shown.updateTitle, "发现新版本 v1.4.0…");
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    EXPECT_EQ(makeStatusPresentation(std::nullopt, "1.4.0").updateTitle,
              "Update Available: v1.4.0…");
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

TEST(MainMenuModel, MenusFollowTheLanguageOfTheMoment) {
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    const auto english = standardMainMenu();
    ASSERT_EQ(english.size(), 3U);
    EXPECT_EQ(english[1].title, "Edit");
    EXPECT_EQ(english[1].items[1].shortcut, "Ctrl+Shift+Z");
    EXPECT_EQ(english[2].items[0].title, "Close Window");
    EXPECT_EQ(english[2].items[0].shortcut, "Ctrl+W");
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    const auto chinese = standardMainMenu();
    EXPECT_EQ(chinese[0].items[2].title, "设置…");
    EXPECT_EQ(chinese[2].title, "窗口");
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune
