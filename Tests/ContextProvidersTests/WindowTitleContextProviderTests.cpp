#include "ContextProviders/WindowTitle/WindowTitleContextProvider.hpp"

#include <ostream>

#include <gtest/gtest.h>

#include "ContextProviders/WindowTitle/WindowTitleNormalizer.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"
#include "Support/ContextProviders/FakeAccessibilityReader.hpp"
#include "WayruneCore/Concurrency/VirtualClock.hpp"

namespace wayrune {
namespace {

struct TitleCase {
    const char* name;
    std::string bundleID;
    std::string appName;
    std::string rawTitle;
    std::optional<std::string> expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const TitleCase& row, std::ostream* os) {
    *os << row.name;
}

class DocumentTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(DocumentTitle, IsCleanedOrRejected) {
    const TitleCase& row = GetParam();
    EXPECT_EQ(WindowTitleContextProvider::normalizedTitle(row.rawTitle, row.bundleID, row.appName),
              row.expected);
}

const std::string kVSCode = "com.microsoft.VSCode";
const std::string kOther = "org.example.editor";

INSTANTIATE_TEST_SUITE_P(
    WindowTitleNormalizer, DocumentTitle,
    testing::Values(
        TitleCase{"EditedEnding", kOther, "Editor", "Report.txt — EDITED", "Report.txt"},
        TitleCase{"ReadOnlyInBrackets", kOther, "Editor", "Plan.docx [Read-Only]", "Plan.docx"},
        TitleCase{"ReadOnlyInParentheses", kOther, "Editor", "Plan.docx (read only)", "Plan.docx"},
        TitleCase{"LeadingBullet", kOther, "Editor", "• Draft notes", "Draft notes"},
        TitleCase{"SavingWithEllipsis", kOther, "Editor", "Thesis — Saving…", "Thesis"},
        TitleCase{"SavingWithThreeDots", kOther, "Editor", "Thesis - saving...", "Thesis"},
        TitleCase{"ChineseSavingEllipsis", kOther, "Editor", "论文 — 正在存储…", "论文"},
        TitleCase{"ZoomIndication", kOther, "Editor", "Poster.psd @ 66.7% (RGB/8)", "Poster.psd"},
        TitleCase{"PageIndication", kOther, "Editor", "Manual.pdf – Page 3 of 10", "Manual.pdf"},
        TitleCase{"VSCodeLastSegment", kVSCode, "Code", "main.cpp — wayrune — Visual Studio Code",
                  "wayrune"},
        TitleCase{"XcodeFirstSegment", "com.apple.dt.Xcode", "Xcode", "Wayrune — AppDelegate.swift",
                  "Wayrune"},
        TitleCase{"PreviewChineseName", "com.apple.Preview", "Preview", "预览", std::nullopt},
        TitleCase{"PreviewEnglishName", "com.apple.Preview", "预览", "Preview", std::nullopt},
        TitleCase{"UntitledWithNumber", kOther, "Editor", "Untitled 3.txt", std::nullopt},
        TitleCase{"NewTab", kOther, "Editor", "New Tab", std::nullopt},
        TitleCase{"SettingsPage", kOther, "Editor", "Settings", std::nullopt},
        TitleCase{"SaveAsDialogTitle", kOther, "Editor", "Save As…", std::nullopt},
        TitleCase{"ChineseExportTitle", kOther, "Editor", "导出为文件...", std::nullopt},
        TitleCase{"OnlyMarkers", kOther, "Editor", " * ", std::nullopt},
        TitleCase{"Limit160Accepted", kOther, "Editor", std::string(160, 'a'),
                  std::string(160, 'a')},
        TitleCase{"Over160Rejected", kOther, "Editor", std::string(161, 'a'), std::nullopt}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

class WindowTitleCapture : public testing::Test {
protected:
    std::optional<ContextSnapshot> capture(const HostAppInfo& host) {
        return provider.captureContext(host, AppSettings{}, {});
    }

    std::shared_ptr<FakeAccessibilityReader> reader = std::make_shared<FakeAccessibilityReader>();
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(1'800'000'000.0);
    WindowTitleContextProvider provider{reader, clock};
};

// A window may show any text as its title. One far longer than a document name is refused
// before it is cleaned, even when its last segment alone would make a name.
TEST(WindowTitleNormalizer, TitlesBeyondSixteenKilobytesAreNotCleaned) {
    std::string filler;
    while (filler.size() < 16 * 1024)
        filler += "part — ";
    EXPECT_EQ(WindowTitleContextProvider::normalizedTitle("main.cpp — wayrune — Visual Studio Code",
                                                          kVSCode, "Code"),
              "wayrune");
    EXPECT_EQ(WindowTitleContextProvider::normalizedTitle(
                  filler + "main.cpp — wayrune — Visual Studio Code", kVSCode, "Code"),
              std::nullopt);
}

TEST_F(WindowTitleCapture, BlankIdentifierGivesNothingAndAnyOtherASnapshot) {
    EXPECT_FALSE(provider.canHandle(" \t"));
    EXPECT_EQ(capture({" \t", "X", 10}), std::nullopt);

    // No window to read: the application alone.
    const auto snapshot = capture({"com.figma.Desktop", "Figma", 10});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "app");
    EXPECT_EQ(snapshot->category, AppCategory::creative);
    EXPECT_EQ(snapshot->primaryKey, std::nullopt);
    EXPECT_EQ(snapshot->fallbackKeys,
              std::vector<ContextKey>{ContextKey::app("com.figma.Desktop", AppCategory::creative)});
    EXPECT_EQ(snapshot->capturedAt, 1'800'000'000.0);
}

TEST_F(WindowTitleCapture, DocumentWindowGivesATitleKey) {
    reader->show(10, makeAXWindow("Landing page — Figma"));
    const auto snapshot = capture({"com.figma.Desktop", "Figma", 10});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_FALSE(snapshot->isPrivate);
    EXPECT_EQ(snapshot->windowTitle, "Landing page — Figma");
    EXPECT_EQ(snapshot->primaryKey,
              ContextKey::windowTitle("Landing page", "com.figma.Desktop", AppCategory::creative));
    EXPECT_EQ(snapshot->fallbackKeys,
              std::vector<ContextKey>{ContextKey::app("com.figma.Desktop", AppCategory::creative)});
}

TEST_F(WindowTitleCapture, PlaceholderTitleKeepsOnlyTheApplicationKey) {
    reader->show(10, makeAXWindow("  Untitled  "));
    const auto snapshot = capture({"com.apple.iWork.Pages", "Pages", 10});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->captureMethod, "ax-title");
    EXPECT_EQ(snapshot->windowTitle, "Untitled");
    EXPECT_EQ(snapshot->primaryKey, std::nullopt);
    EXPECT_EQ(snapshot->fallbackKeys, std::vector<ContextKey>{ContextKey::app(
                                          "com.apple.iWork.Pages", AppCategory::office)});
}

TEST_F(WindowTitleCapture, PrivateWindowsCarryNoKeys) {
    reader->show(10,
                 makeAXNode({.role = "AXWindow", .title = "Docs", .identifier = "InPrivate-1"}));
    const auto byIdentifier = capture({"com.figma.Desktop", "Figma", 10});
    ASSERT_TRUE(byIdentifier);
    EXPECT_TRUE(byIdentifier->isPrivate);
    EXPECT_EQ(byIdentifier->captureMethod, "ax-private");
    EXPECT_EQ(byIdentifier->windowTitle, std::nullopt);
    EXPECT_EQ(byIdentifier->primaryKey, std::nullopt);
    EXPECT_TRUE(byIdentifier->fallbackKeys.empty());

    // A private-looking title counts only for applications the catalogue does not know.
    reader->show(11, makeAXWindow("Start — Private Browsing"));
    const auto unknownApp = capture({"org.example.browser", "Browser", 11});
    ASSERT_TRUE(unknownApp);
    EXPECT_TRUE(unknownApp->isPrivate);
    EXPECT_EQ(unknownApp->primaryKey, std::nullopt);
    EXPECT_TRUE(unknownApp->fallbackKeys.empty());
    const auto knownApp = capture({"com.figma.Desktop", "Figma", 11});
    ASSERT_TRUE(knownApp);
    EXPECT_FALSE(knownApp->isPrivate);
    EXPECT_TRUE(knownApp->primaryKey);
}

}  // namespace
}  // namespace wayrune
