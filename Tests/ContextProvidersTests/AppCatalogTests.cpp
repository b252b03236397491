#include "ContextProviders/Support/AppCatalog.hpp"

#include <ostream>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

struct CategoryCase {
    const char* name;
    std::string bundleID;
    AppCategory expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const CategoryCase& row, std::ostream* os) {
    *os << row.name;
}

class CatalogCategory : public testing::TestWithParam<CategoryCase> {};

TEST_P(CatalogCategory, FollowsTheTables) {
    EXPECT_EQ(AppCatalog::category(GetParam().bundleID), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    AppCatalog, CatalogCategory,
    testing::Values(
        CategoryCase{"Empty", "", AppCategory::other},
        CategoryCase{"SafariInCapitals", "COM.APPLE.SAFARI", AppCategory::browser},
        CategoryCase{"FinderExact", "com.apple.finder", AppCategory::finder},
        CategoryCase{"FinderInCapitalsIsNotFinder", "COM.APPLE.FINDER", AppCategory::other},
        CategoryCase{"LeadingBlankNotTrimmed", " com.apple.Safari", AppCategory::other},
        CategoryCase{"DottedExtension", "com.google.Chrome.canary", AppCategory::browser},
        CategoryCase{"LettersWithoutDot", "com.google.Chromeium", AppCategory::other},
        CategoryCase{"Messenger", "com.tencent.xinWeChat", AppCategory::instantMessaging},
        CategoryCase{"Creative", "com.figma.Desktop", AppCategory::creative},
        CategoryCase{"Office", "md.obsidian", AppCategory::office},
        CategoryCase{"Unknown", "org.example.tool", AppCategory::other}),
    [](const testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

TEST(AppCatalog, EachIdentifierFindsItsOwnRow) {
    EXPECT_EQ(AppCatalog::browserFamily("com.apple.SafariTechnologyPreview"),
              BrowserFamily::safari);
    EXPECT_EQ(AppCatalog::browserFamily("company.thebrowser.dia"), BrowserFamily::dia);
    EXPECT_EQ(AppCatalog::browserFamily("org.mozilla.firefox"), BrowserFamily::geckoAX);
    EXPECT_EQ(AppCatalog::imFamily("COM.LARKSUITE.LARKAPP"), IMFamily::feishu);
    EXPECT_EQ(AppCatalog::imFamily("com.apple.Safari"), std::nullopt);

    const auto insiders = AppCatalog::titleProfile("com.microsoft.VSCodeInsiders");
    ASSERT_TRUE(insiders);
    EXPECT_EQ(insiders->appNames,
              (std::vector<std::string>{"Visual Studio Code - Insiders", "Visual Studio Code"}));
    EXPECT_EQ(AppCatalog::titleProfile("com.apple.dt.Xcode")->strategy,
              TitleSegmentStrategy::firstSegment);
}

TEST(AppCatalog, LinuxBrowsersAreReadThroughAccessibility) {
    for (const char* id : {"firefox-esr", "firefox", "chromium", "google-chrome", "brave-browser",
                           "microsoft-edge", "vivaldi-stable"}) {
        EXPECT_EQ(AppCatalog::browserFamily(id), BrowserFamily::geckoAX) << id;
        EXPECT_EQ(AppCatalog::category(id), AppCategory::browser) << id;
    }
    // A key names an identifier and its dotted continuations, not other words it begins.
    EXPECT_EQ(AppCatalog::browserFamily("chromium-browser-helper"), std::nullopt);
    EXPECT_EQ(AppCatalog::browserFamily("org.chromium.Chromium"), BrowserFamily::chromium);
}

TEST(AppCatalog, OnlyTheChineseMessengersSupportRecognition) {
    for (const IMFamily family : allCases<IMFamily>()) {
        const bool expected =
            family == IMFamily::wechat || family == IMFamily::wecom || family == IMFamily::feishu;
        EXPECT_EQ(supportsOCR(family), expected) << toText(family);
    }
}

}  // namespace
}  // namespace wayrune
