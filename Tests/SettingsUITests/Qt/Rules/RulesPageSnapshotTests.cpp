#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "SettingsUI/Qt/Rules/RulesPageView.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUITests/RuleIcons/FakeFaviconSource.hpp"
#include "SettingsUITests/Rules/RulesPageFixture.hpp"

namespace wayrune::test {
namespace {

// Writes the rules page with rules of every kind (a site with its favicon, a pinned group
// chat, a rule with markup in its value, a folder on an unmounted volume, one whose
// folder is gone), the inspector of the selected rule, in English and Chinese, into the
// build folder's snapshots/ for review.
class RulesPageSnapshotTest : public ::testing::TestWithParam<AppLanguage>,
                              protected RulesPageFixture {};

TEST_P(RulesPageSnapshotTest, PhotographsTheListAndTheInspector) {
    WayruneL10n::shared().setLanguage(GetParam());
    probe.addDirectory("/Users/me/Documents/Reports");
    std::vector<MemoryRule> rules{
        makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, "/Users/me/Code"),
        makeRule(2, ContextKey::group("Design Team 设计组", "org.telegram.desktop"),
                 PanelActionType::save, "/Users/me/Downloads", true),
        makeRule(3, ContextKey::windowTitle("<b>R&D</b>", "org.kde.kate", AppCategory::office),
                 PanelActionType::save, "/Users/me/Documents/Reports"),
        makeRule(4, ContextKey::urlPathPrefix("docs.example.com/team/handbook"),
                 PanelActionType::unknown, "/Volumes/Backup/Handbook"),
        makeRule(5, ContextKey::app("org.gimp.GIMP", AppCategory::creative), PanelActionType::open,
                 "/Users/me/Pictures/Old"),
    };
    for (MemoryRule& rule : rules) {
        rule.lastUsedAt = harness.clock.now() - 3 * 3600;
    }
    harness.memory.allRulesReply.returns(rules);
    store().rules = rules;
    store().selectedRuleID = rules[2].id;

    FakeFaviconSource favicons(harness.loop);
    RulesPageView view(context(), RulesPageServices{applications, favicons, probe});
    view.resize(860, 620);
    view.show();
    QApplication::processEvents();
    run();
    // A white favicon, which needs a backdrop on the light palette.
    favicons.answer("github.com", Favicon(FaviconBitmap{1, 1, {255, 255, 255, 255}}));
    run();
    QApplication::processEvents();

    const std::filesystem::path folder = WAYRUNE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    const std::string language = GetParam() == AppLanguage::simplifiedChinese ? "zh" : "en";
    const auto file = folder / ("rules-page-" + language + ".png");
    ASSERT_TRUE(view.grab().save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(860, 620));
    WayruneL10n::shared().setLanguage(AppLanguage::english);
}

INSTANTIATE_TEST_SUITE_P(Languages, RulesPageSnapshotTest,
                         ::testing::Values(AppLanguage::english, AppLanguage::simplifiedChinese),
                         [](const auto& info) {
                             return info.param == AppLanguage::english ? "English" : "Chinese";
                         });

}  // namespace
}  // namespace wayrune::test
