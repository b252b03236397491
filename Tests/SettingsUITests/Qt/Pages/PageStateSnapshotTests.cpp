#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>

#include "LinuxAccessibility/Session/SessionRequirements.hpp"
#include "SettingsUI/Qt/Pages/FavoritesBlacklistView.hpp"
#include "SettingsUI/Qt/Pages/OnboardingView.hpp"
#include "SettingsUI/Qt/Pages/OverviewPermissionsView.hpp"
#include "SettingsUI/Qt/Pages/PreferencesView.hpp"
#include "SettingsUI/Qt/Pages/RecognitionConsentDialog.hpp"
#include "Support/Qt/ShownTexts.hpp"
#include "Support/SettingsUI/SettingsPageHarness.hpp"

namespace wayrune {
namespace {

// Writes PNGs of the page states the window snapshots do not reach (each onboarding step,
// the demonstration dialog, the consent sheet, the update card's results, the overview's
// pills, the empty favourites page) in English and Chinese, into the build folder's
// snapshots/ for review.
class PageStateSnapshotTest : public ::testing::TestWithParam<AppLanguage> {
protected:
    void SetUp() override {
        h.context();
        h.store->updateSettings([&](AppSettings& s) { s.appLanguage = GetParam(); });
    }
    void TearDown() override { WayruneL10n::shared().setLanguage(AppLanguage::english); }

    // What a session without the accessibility switch and the toolkits' variables lacks,
    // as the permission check words it: the variables' underscores end the text.
    static std::string missingRequirements() {
        return SessionRequirements::describe({SessionRequirement::accessibilityEnabled,
                                              SessionRequirement::qtSwitch,
                                              SessionRequirement::geckoSwitch});
    }

    void settle() {
        h.loop.runUntilIdle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void save(QWidget& widget, const std::string& name) {
        settle();
        std::filesystem::path folder = WAYRUNE_SNAPSHOT_DIR;
        std::filesystem::create_directories(folder);
        const std::string language = GetParam() == AppLanguage::simplifiedChinese ? "zh" : "en";
        const auto file = folder / ("page-" + name + "-" + language + ".png");
        ASSERT_TRUE(widget.grab().save(QString::fromStdString(file.string()))) << file;
        EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull());
        EXPECT_EQ(test::foreignPlatformWords(test::shownTexts(widget)), QStringList()) << file;
        EXPECT_EQ(test::widgetsOutside(widget), QStringList()) << file;
        EXPECT_EQ(test::labelsCutShort(widget), QStringList()) << file;
    }

    SettingsPageHarness h;
};

TEST_P(PageStateSnapshotTest, OnboardingStepsAndTheDemonstrationDialog) {
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    h.permissions.accessibilityRequirements = missingRequirements();
    OnboardingView view(*h.store, {});
    view.resize(620, 500);
    view.show();
    view.model().primary();
    save(view, "onboarding-accessibility-missing");
    view.model().setUpLater();
    save(view, "onboarding-ready-without-permission");

    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::granted;
    h.run(h.store->refreshPermissions());
    view.model().back();
    save(view, "onboarding-accessibility-granted");
    view.model().primary();
    save(view, "onboarding-ready");
    view.model().launchSampleSaveDialog();
    settle();
    ASSERT_NE(view.samplePanel().dialog(), nullptr);
    view.samplePanel().dialog()->resize(620, 420);
    save(*view.samplePanel().dialog(), "onboarding-demo-dialog");
    view.samplePanel().cancel();
    settle();
}

TEST_P(PageStateSnapshotTest, PreferencesConsentSheetAndUpdateCard) {
    QWidget window;
    window.resize(760, 2200);
    auto* view = new PreferencesView(h.context(), &window);
    view->resize(760, 2200);
    window.show();
    settle();
    UpdateCheckResult result;
    result.latestVersion = "1.5.0";
    result.isUpdateAvailable = true;
    result.downloadURL = "https://example.com/download";
    result.minimumSystemVersion = "13.0";
    result.sha256 = std::string(64, 'c');
    result.checkedAt = h.clock.now();
    h.store->applyBackgroundUpdateResult(result);
    save(window, "preferences-update-available");
    result.isUpdateAvailable = false;
    result.latestVersion = "1.4.0";
    result.sha256.reset();
    h.store->applyBackgroundUpdateResult(result);
    save(window, "preferences-up-to-date");

    view->findChild<QCheckBox*>(QStringLiteral("recognitionSwitch"))->click();
    settle();
    ASSERT_NE(view->consentSheet(), nullptr);
    view->consentSheet()->adjustSize();
    save(*view->consentSheet(), "preferences-consent-sheet");
    view->consentSheet()->reject();
    settle();
}

TEST_P(PageStateSnapshotTest, OverviewPillsAndEmptyFavourites) {
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    h.permissions.accessibilityRequirements = missingRequirements();
    h.permissions.automationTargets = {{"com.google.Chrome", PermissionGrantState::granted},
                                       {"com.apple.finder", PermissionGrantState::notDetermined}};
    h.run(h.store->refreshPermissions());
    OverviewPermissionsView overview(*h.store);
    overview.resize(760, 760);
    overview.show();
    save(overview, "overview-accessibility-needed");
    h.store->updateServiceStatus(false, true);
    save(overview, "overview-paused");

    FavoritesBlacklistView favorites(h.context());
    favorites.resize(760, 760);
    favorites.show();
    save(favorites, "favorites-empty");
}

INSTANTIATE_TEST_SUITE_P(Languages, PageStateSnapshotTest,
                         ::testing::Values(AppLanguage::english, AppLanguage::simplifiedChinese),
                         [](const auto& info) {
                             return info.param == AppLanguage::english ? "English" : "Chinese";
                         });

}  // namespace
}  // namespace wayrune
