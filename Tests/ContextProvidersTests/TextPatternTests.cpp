#include "ContextProviders/Support/TextPattern.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

TEST(TextPatternTests, UsesUnicodeClassesAndIgnoresCase) {
    const TextPattern pattern("^\\s*(wechat)\\s*[(（]\\d+[)）]$");
    EXPECT_TRUE(pattern.search("\u3000WeChat（\u0663）"));  // ideographic space, Arabic-Indic digit
    EXPECT_FALSE(TextPattern("^wechat$", TextPattern::Case::sensitive).search("WeChat"));
}

TEST(TextPatternTests, ReplacesEveryMatchWithGroups) {
    const TextPattern pattern("(a)(x)?b");
    EXPECT_EQ(pattern.replaceAll("ab-AB-axb", "[$1]"), "[a]-[A]-[a]");
    EXPECT_EQ(TextPattern("\\d").replaceAll("a1b22"), "ab");
}

TEST(TextPatternTests, FirstMatchSplitsTheSubject) {
    const auto match = TextPattern("\\((x)?([^()]*)\\)").firstMatch("名字 (频道) tail");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->before, "名字 ");
    EXPECT_EQ(match->matched, "(频道)");
    EXPECT_EQ(match->after, " tail");
    ASSERT_EQ(match->groups.size(), 2u);
    EXPECT_FALSE(match->groups[0]);
    EXPECT_EQ(match->groups[1], "频道");
    EXPECT_FALSE(TextPattern("z").firstMatch("abc"));
}

TEST(TextPatternTests, EscapedLiteralMatchesItself) {
    for (const std::string literal :
         {"a.b*c", "Visual Studio Code - Insiders", "(x)[y]{z}^$|\\/?+", "tab\there", "飞书 #1"}) {
        const TextPattern pattern("^" + TextPattern::escape(literal) + "$",
                                  TextPattern::Case::sensitive);
        EXPECT_TRUE(pattern.search(literal)) << literal;
        EXPECT_FALSE(pattern.search(literal + "x")) << literal;
    }
}

TEST(TextPatternTests, InvalidUtf8IsReadAsReplacementCharacters) {
    EXPECT_TRUE(TextPattern("^a\\x{FFFD}b$")
                    .search(std::string("a\xff"
                                        "b")));
}

}  // namespace
}  // namespace wayrune
