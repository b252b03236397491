#include "ContextProviders/Support/TextCleaning.hpp"

#include <ostream>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

struct CleaningCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const CleaningCase& row, std::ostream* os) {
    *os << row.name;
}

std::string caseName(const testing::TestParamInfo<CleaningCase>& info) {
    return info.param.name;
}

class UnreadBadges : public testing::TestWithParam<CleaningCase> {};

TEST_P(UnreadBadges, AreRemoved) {
    EXPECT_EQ(TextCleaning::strippingUnreadBadges(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    TextCleaning, UnreadBadges,
    testing::Values(CleaningCase{"CountInParentheses", "(3) Design team", "Design team"},
                    CleaningCase{"CountInFullWidthBrackets", "【12】 项目群", "项目群"},
                    CleaningCase{"CountWithPlus", "  [99+]Alice", "Alice"},
                    CleaningCase{"BulletsAtBothEnds", "• Alice ●", "Alice"},
                    CleaningCase{"OnlyBulletsAndBlanks", " • ● ", ""},
                    CleaningCase{"BadgeBulletBadgeOverPasses", "(2) • (5) Bob", "Bob"},
                    CleaningCase{"BadgeNotAtStartStays", "Bob (3)", "Bob (3)"},
                    CleaningCase{"LetterBadgeIsNoCount", "(a) Bob", "(a) Bob"}),
    caseName);

TEST(TextCleaning, BadgeRemovalStopsAfterSixPasses) {
    // Seven stacked badges: each pass removes one leading count and one bullet run.
    EXPECT_EQ(TextCleaning::strippingUnreadBadges("(1)(2)(3)(4)(5)(6)(7)x"), "(7)x");
}

struct AppNameCase {
    const char* name;
    std::string title;
    std::vector<std::string> names;
    std::string expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const AppNameCase& row, std::ostream* os) {
    *os << row.name;
}

class AppNames : public testing::TestWithParam<AppNameCase> {};

TEST_P(AppNames, AreRemovedOnce) {
    EXPECT_EQ(TextCleaning::strippingAppName(GetParam().title, GetParam().names),
              GetParam().expected);
}

const std::vector<std::string> kCodeNames{"Visual Studio Code", "VS Code", "Code"};

INSTANTIATE_TEST_SUITE_P(
    TextCleaning, AppNames,
    testing::Values(
        AppNameCase{"LongestNameWins", "main.cpp — wayrune — Visual Studio Code", kCodeNames,
                    "main.cpp — wayrune"},
        AppNameCase{"NameAloneStays", " Visual Studio Code ", kCodeNames, "Visual Studio Code"},
        AppNameCase{"DashWithoutBlanksStays", "notes-Code", kCodeNames, "notes-Code"},
        AppNameCase{"StartWithColonIgnoringCase", "figma: Landing page", {"Figma"}, "Landing page"},
        AppNameCase{"StartWithFullWidthBar", "Sketch ｜ Icons", {"Sketch"}, "Icons"},
        AppNameCase{"MetacharactersAreLiteral", "a.b — C++ (beta)", {"C++ (beta)"}, "a.b"},
        AppNameCase{"OnlyOneRemoval", "Xcode — App — Xcode", {"Xcode"}, "Xcode — App"},
        AppNameCase{"EmptyNameIgnored", "Doc — ", {""}, "Doc —"}),
    [](const testing::TestParamInfo<AppNameCase>& info) { return std::string(info.param.name); });

TEST(TextCleaning, SegmentsSplitAtSpacedSeparatorsOnly) {
    using List = std::vector<std::string>;
    EXPECT_EQ(TextCleaning::segments("well-known"), List{"well-known"});
    EXPECT_EQ(TextCleaning::segments("well - known"), (List{"well", "known"}));
    EXPECT_EQ(TextCleaning::segments("a — b | c · d ｜ e – f"),
              (List{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(TextCleaning::segments("  —  "), List{});
    EXPECT_EQ(TextCleaning::segments(""), List{});

    List many;
    std::string joined;
    for (int i = 0; i < 5000; ++i) {
        many.push_back("s" + std::to_string(i));
        joined += (i ? " — " : "") + many.back();
    }
    EXPECT_EQ(TextCleaning::segments(joined), many);
}

}  // namespace
}  // namespace wayrune
