#include <gtest/gtest.h>

#include "ContextProviders/Browser/PrivateWindowDetector.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"

namespace wayrune {
namespace {

struct TitleRow {
    const char* name;
    std::optional<std::string> title;
    bool isPrivate;
};

class TitleLooksPrivate : public testing::TestWithParam<TitleRow> {};

TEST_P(TitleLooksPrivate, Matches) {
    EXPECT_EQ(PrivateWindowDetector::titleLooksPrivate(GetParam().title), GetParam().isPrivate);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleLooksPrivate,
    testing::Values(TitleRow{"Absent", std::nullopt, false}, TitleRow{"Empty", "", false},
                    TitleRow{"Neutral", "Inbox - Mail", false},
                    TitleRow{"CapitalInPrivate", "NEW TAB - INPRIVATE", true},
                    TitleRow{"EmDash", "Docs — Incognito", true},
                    TitleRow{"Hyphen", "Docs - Incognito", true},
                    TitleRow{"EnDash", "Docs – Incognito", true},
                    TitleRow{"FullWidthJapanese", "新しいタブ（シークレット）", true},
                    TitleRow{"Chinese", "新标签页 - 无痕模式", true},
                    TitleRow{"GermanUmlautsCased", "Startseite – PRIVATES FENSTER", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateWindowDetectorTests, ModeRules) {
    EXPECT_TRUE(PrivateWindowDetector::modeLooksPrivate("Incognito", false));
    EXPECT_FALSE(PrivateWindowDetector::modeLooksPrivate("  normal \n", true));
    EXPECT_FALSE(PrivateWindowDetector::modeLooksPrivate("Normal", true));
    for (const std::optional<std::string>& silent :
         {std::optional<std::string>{}, {""}, {"missing value"}}) {
        EXPECT_TRUE(PrivateWindowDetector::modeLooksPrivate(silent, true));
        EXPECT_FALSE(PrivateWindowDetector::modeLooksPrivate(silent, false));
    }
}

TEST(PrivateWindowDetectorTests, WindowMetadataCounts) {
    EXPECT_TRUE(PrivateWindowDetector::axWindowLooksPrivate(makeAXNode(
        {.role = "AXWindow", .title = "Start", .identifier = "BrowserWindow-INCOGNITO"})));
    EXPECT_FALSE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start")));
}

TEST(PrivateWindowDetectorTests, ToolbarContentsCountButWebContentDoesNot) {
    const auto marker = [] {
        return makeAXNode({.role = "AXButton", .description = "Private Browsing"});
    };
    const auto toolbar = makeAXNode({.role = "AXToolbar", .children = {marker()}});
    EXPECT_TRUE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start", {toolbar})));

    const auto page =
        makeAXNode({.role = "AXWebArea",
                    .children = {makeAXNode({.role = "AXToolbar", .children = {marker()}})}});
    EXPECT_FALSE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start", {page})));
    EXPECT_EQ(page->childrenReads, 0);
}

TEST(PrivateWindowDetectorTests, FieldValuesAreNeverReadButLabelsAre) {
    const auto typed = makeAXNode({.role = "AXTextField", .value = "how to go incognito"});
    const auto inToolbar = makeAXNode({.role = "AXToolbar", .children = {typed}});
    EXPECT_FALSE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start", {inToolbar})));

    const auto labelled =
        makeAXNode({.role = "AXTextField", .placeholder = "Search privately (Incognito)"});
    EXPECT_TRUE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start", {labelled})));
}

TEST(PrivateWindowDetectorTests, CancelledWalkSeesNothing) {
    CancelSource source;
    source.cancel();
    const auto toolbar =
        makeAXNode({.role = "AXToolbar",
                    .children = {makeAXNode({.role = "AXButton", .title = "Incognito"})}});
    EXPECT_FALSE(PrivateWindowDetector::axWindowLooksPrivate(makeAXWindow("Start", {toolbar}),
                                                             source.token()));
}

}  // namespace
}  // namespace wayrune
