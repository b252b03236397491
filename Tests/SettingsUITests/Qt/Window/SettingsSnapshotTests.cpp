#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>

#include "SettingsUI/Qt/Pages/OnboardingView.hpp"
#include "SettingsUI/Qt/Root/BannerOverlayView.hpp"
#include "SettingsUI/Qt/Root/SettingsRootView.hpp"
#include "SettingsUI/Qt/Rules/RulesPageRegistration.hpp"
#include "SettingsUI/Qt/Window/QtWindowHost.hpp"
#include "SettingsUI/Window/SettingsWindowController.hpp"
#include "SettingsUITests/RuleIcons/FakeApplicationRegistry.hpp"
#include "SettingsUITests/RuleIcons/FakeFaviconSource.hpp"
#include "Support/Qt/ShownTexts.hpp"
#include "Support/SettingsUI/SettingsPageHarness.hpp"

namespace wayrune {
namespace {

// Writes a PNG of the settings window on every section, and of the onboarding window, in
// English and in Chinese, into the build folder's snapshots/ for review. The pages come
// from the standard catalogue, so a page registered there is photographed here too. The
// store holds a little of everything, one rule with markup in its value.
class SettingsSnapshotTest : public ::testing::TestWithParam<AppLanguage> {
protected:
    static std::filesystem::path folder() {
        std::filesystem::path path = WAYRUNE_SNAPSHOT_DIR;
        std::filesystem::create_directories(path);
        return path;
    }
    static std::string languageName(AppLanguage language) {
        return language == AppLanguage::simplifiedChinese ? "zh" : "en";
    }

    void SetUp() override {
        MemoryRule pinned;
        pinned.id = h.uuids.next();
        pinned.contextKey = ContextKey::domain("docs.example.com");
        pinned.action = PanelActionType::save;
        pinned.folderPath = "/home/user/Documents/Reports";
        pinned.isPinned = true;
        pinned.hitCount = 12;
        pinned.lastUsedAt = h.clock.now() - 3600;
        MemoryRule markup = pinned;
        markup.id = h.uuids.next();
        markup.contextKey = ContextKey::contact("<b>R&D</b>", "com.tencent.xinWeChat");
        markup.isPinned = false;
        // Underscores sit lowest in a line: a line drawn in too short a box loses them.
        markup.folderPath = "/home/user/项目_资料/季度_汇报";
        h.memory.allRulesReply.returns({pinned, markup});
        h.memory.favoritesReply.returns({FavoriteFolder(h.uuids.next(), "/home/user/项目_资料",
                                                        std::nullopt, 0, h.clock.now())});
        h.memory.blacklistReply.returns({BlacklistEntry{
            h.uuids.next(), BlacklistEntry::Kind::domain, "bank.example.com", "", h.clock.now()}});
        h.context();
        h.store->setSettings([&] {
            AppSettings s = h.store->settings();
            s.appLanguage = GetParam();
            return s;
        }());
    }

    // The top-level window of that object name: "settingsWindow" or "onboardingWindow".
    static QWidget* window(const char* name) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // Nothing it shows names another desktop's things, and nothing lies outside it.
    static void expectAtHome(const QWidget* shown, const std::string& file) {
        ASSERT_NE(shown, nullptr) << file;
        EXPECT_EQ(test::foreignPlatformWords(test::shownTexts(*shown)), QStringList()) << file;
        EXPECT_EQ(test::widgetsOutside(*shown), QStringList()) << file;
        EXPECT_EQ(test::labelsCutShort(*shown), QStringList()) << file;
    }

    static void settleBanners() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (auto* banner : window->findChildren<BannerOverlayView*>()) {
                banner->settle();
            }
        }
    }

    SettingsPageCatalog catalog() {
        SettingsPageCatalog pages = SettingsPageCatalog::standard();
        registerRulesPage(pages, RulesPageServices{applications, favicons});
        return pages;
    }

    SettingsPageHarness h;
    test::FakeApplicationRegistry registry;
    RuleApplicationResolver applications{registry};
    test::FakeFaviconSource favicons{h.loop};
    QtWindowHost host{h.context(), catalog()};
};

TEST_P(SettingsSnapshotTest, EveryPageAndTheOnboardingArePhotographed) {
    SettingsWindowController controller(*h.store, host);
    const std::string language = languageName(GetParam());
    for (const auto section : allSettingsSections()) {
        controller.showSettings(section);
        h.loop.runUntilIdle();  // the refresh that showing starts
        if (section == SettingsSection::rules) {
            h.store->showBanner(StatusBanner::Style::success, "Pinned rule “docs.example.com”");
        }
        QApplication::processEvents();
        settleBanners();
        const auto file = folder() / ("settings-" + id(section) + "-" + language + ".png");
        ASSERT_TRUE(controller.captureWindowSnapshot(file)) << file;
        const QImage image(QString::fromStdString(file.string()));
        EXPECT_EQ(image.size(), QSize(SettingsWindowController::settingsWidth,
                                      SettingsWindowController::settingsHeight))
            << file;
        expectAtHome(window("settingsWindow"), file.string());
        h.store->dismissBanner();
    }

    controller.showOnboarding();
    QApplication::processEvents();
    const auto onboarding = folder() / ("onboarding-" + language + ".png");
    ASSERT_TRUE(controller.captureOnboardingSnapshot(onboarding));
    // Sized from its layout: at least as designed, more where the content needs it.
    const QSize shot = QImage(QString::fromStdString(onboarding.string())).size();
    EXPECT_GE(shot.width(), SettingsWindowController::onboardingWidth);
    EXPECT_GE(shot.height(), SettingsWindowController::onboardingHeight);
    expectAtHome(window("onboardingWindow"), onboarding.string());

    // The other steps in the same window, the Accessibility step naming what the session
    // lacks as the permission check words it.
    auto* steps = window("onboardingWindow")->findChild<OnboardingView*>();
    ASSERT_NE(steps, nullptr);
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    h.permissions.accessibilityRequirements = L10n(
        "Assistive technologies are turned off for this session. Click “Turn On "
        "Accessibility” to turn them on.\nQt applications show their dialogs only with "
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in your session's environment.",
        "本次会话已关闭辅助技术。点击「开启辅助功能」即可开启。\nQt 应用只有在会话环境中设置 "
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 时才显示其弹窗。");
    h.run(h.store->refreshPermissions());
    const auto photograph = [&](const std::string& step) {
        h.loop.runUntilIdle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const auto file = folder() / ("onboarding-" + step + "-" + language + ".png");
        ASSERT_TRUE(controller.captureOnboardingSnapshot(file)) << file;
        expectAtHome(window("onboardingWindow"), file.string());
    };
    steps->model().primary();
    photograph("accessibility");
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::granted;
    h.permissions.accessibilityRequirements.clear();
    h.run(h.store->refreshPermissions());
    steps->model().primary();
    photograph("ready");
    controller.closeAll();
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.store->hasCompletedOnboarding());
}

TEST_P(SettingsSnapshotTest, AWindowNeverMadeGivesNoSnapshot) {
    SettingsWindowController controller(*h.store, host);
    const auto file = folder() / "never-made.png";
    EXPECT_FALSE(controller.captureWindowSnapshot(file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsSnapshotTest,
                         ::testing::Values(AppLanguage::english, AppLanguage::simplifiedChinese),
                         [](const auto& info) {
                             return info.param == AppLanguage::english ? "English" : "Chinese";
                         });

TEST(QtWindowHostTest, ClosingTheSettingsWindowTellsTheControllerAndKeepsTheWindow) {
    SettingsPageHarness h;
    QtWindowHost host(h.context(), SettingsPageCatalog::standard());
    SettingsWindowController controller(*h.store, host);
    controller.showSettings(SettingsSection::rules);
    ASSERT_TRUE(controller.isSettingsVisible());
    EXPECT_EQ(host.activationPolicy(), ActivationPolicy::regular);
    EXPECT_EQ(controller.settingsWindow()->title(), "Wayrune Settings & Rules");
    controller.settingsWindow()->close();
    EXPECT_FALSE(controller.isSettingsVisible());
    EXPECT_FALSE(h.store->isSettingsWindowOpen);
    EXPECT_EQ(host.activationPolicy(), ActivationPolicy::accessory);
    controller.showSettings();
    EXPECT_TRUE(controller.isSettingsVisible());
    h.loop.runUntilIdle();
}

}  // namespace
}  // namespace wayrune
