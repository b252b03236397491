#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {
namespace {

namespace F = SettingsFormatters;

class SettingsFormattersTest : public ::testing::Test {
protected:
    void SetUp() override { WayruneL10n::shared().setLanguage(AppLanguage::english); }
    void TearDown() override { WayruneL10n::shared().setLanguage(AppLanguage::system); }
    static void chinese() { WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese); }
};

TEST_F(SettingsFormattersTest, LabelsFollowTheLanguage) {
    EXPECT_EQ(F::blacklistKindLabel(BlacklistEntry::Kind::folderPrefix), "Folder Path");
    EXPECT_EQ(F::blacklistPlaceholder(BlacklistEntry::Kind::contextKey),
              "e.g. domain||example.com");
    EXPECT_EQ(F::sourceTypeLabel(ContextSourceType::contact), "Chat");
    EXPECT_EQ(F::permissionBadge(PermissionGrantState::notDetermined),
              (PermissionBadge{"Not Granted", ThemeColor::orange, "exclamationmark.circle.fill"}));
    chinese();
    EXPECT_EQ(F::blacklistKindLabel(BlacklistEntry::Kind::app), "应用 (Bundle ID)");
    EXPECT_EQ(F::blacklistPlaceholder(BlacklistEntry::Kind::contact), "例如 财务报销群");
    EXPECT_EQ(F::sourceTypeLabel(ContextSourceType::appOnly), "应用级");
    EXPECT_EQ(F::permissionBadge(PermissionGrantState::notRequired).label, "当前无需授权");
}

TEST_F(SettingsFormattersTest, NumbersFollowTheInterfaceLanguageNotTheProcessLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A decimal-comma locale when the run sets one; it must be installed.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    EXPECT_EQ(F::decimal(0.8, 1), "0.8");
    EXPECT_EQ(F::decimal(2.25, 1), "2.2");  // half to even, as ICU rounds
    EXPECT_EQ(F::decimal(std::numeric_limits<double>::infinity(), 1), "");
    EXPECT_EQ(F::count(1'000'000), "1,000,000");
    chinese();
    EXPECT_EQ(F::decimal(0.8, 1), "0.8");
    EXPECT_EQ(F::count(12'345), "12,345");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(SettingsFormattersTest, JustNowHoldsStrictlyWithinTenSecondsEitherSide) {
    const double now = 1'700'000'000;
    EXPECT_EQ(F::relativeDate(now - 9.9, now), "just now");
    EXPECT_EQ(F::relativeDate(now + 9.9, now), "just now");
    EXPECT_EQ(F::relativeDate(now - 10, now), "10 sec. ago");
    EXPECT_EQ(F::relativeDate(now + 10, now), "in 10 sec.");
    chinese();
    EXPECT_EQ(F::relativeDate(now - 1, now), "刚刚");
}

TEST_F(SettingsFormattersTest, RelativeDatesPickTheLargestWholeUnit) {
    const double now = 1'700'000'000;
    EXPECT_EQ(F::relativeDate(now - 3 * 3600 - 5, now), "3 hr. ago");
    EXPECT_EQ(F::relativeDate(now - 2 * 86400, now), "2 days ago");
    EXPECT_EQ(F::relativeDate(now - 400 * 86400, now), "1 yr. ago");
    chinese();
    EXPECT_EQ(F::relativeDate(now - 3 * 3600, now), "3小时前");
}

TEST_F(SettingsFormattersTest, ShortDatesUseTheMediumStyleOfTheInterfaceLocale) {
    const double midYear = 1'718'452'800;  // 15 June 2024, noon UTC: the same day everywhere
    EXPECT_EQ(F::shortDate(midYear), "Jun 15, 2024");
    chinese();
    EXPECT_EQ(F::shortDate(midYear), "2024年6月15日");
}

class NativeFileDialogHelperTest : public SettingsFormattersTest {
protected:
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper helper{panels, files};
};

TEST_F(NativeFileDialogHelperTest, PickingAFolderGivesItsCanonicalForm) {
    panels.answers = {std::string("/srv/archive/"), std::nullopt};
    EXPECT_EQ(helper.pickDirectory(), "/srv/archive");
    EXPECT_EQ(helper.pickDirectory(std::string("Add")), std::nullopt);
    EXPECT_EQ(panels.prompts, (std::vector<std::string>{"Choose Folder", "Add"}));
}

TEST_F(NativeFileDialogHelperTest, SavingWritesTheChosenFileOrThrowsAndCancellingWritesNothing) {
    panels.answers = {std::nullopt, std::string("/backups/a.json"), std::string("/ro/b.json")};
    EXPECT_EQ(helper.saveJSONData("{}", "Wayrune-Rules-2026-12-27.json"), std::nullopt);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(helper.saveJSONData("{}", "x.json"), "/backups/a.json");
    EXPECT_EQ(files.files.at("/backups/a.json"), "{}");
    files.unwritable["/ro/b.json"] = true;
    EXPECT_THROW(helper.saveJSONData("{}", "x.json"), WayruneError);
    EXPECT_EQ(panels.defaultFilenames.front(), "Wayrune-Rules-2026-12-27.json");
    EXPECT_EQ(panels.prompts.front(), "Export");
}

TEST_F(NativeFileDialogHelperTest, OpeningReadsTheChosenFile) {
    files.files["/backups/a.json"] = "{\"rules\": []}";
    panels.answers = {std::string("/backups/a.json"), std::nullopt, std::string("/gone.json")};
    chinese();
    EXPECT_EQ(helper.openJSONData(), "{\"rules\": []}");
    EXPECT_EQ(helper.openJSONData(), std::nullopt);
    EXPECT_THROW(helper.openJSONData(), WayruneError);
    EXPECT_EQ(panels.prompts.front(), "导入");
}

}  // namespace
}  // namespace wayrune
