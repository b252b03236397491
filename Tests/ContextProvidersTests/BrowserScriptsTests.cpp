#include "ContextProviders/Browser/BrowserScripts.hpp"
#include "ContextProviders/Support/TextPattern.hpp"

#include <ostream>

#include <gtest/gtest.h>

namespace wayrune {
namespace {

using Output = BrowserScripts::Output;
const std::string kSep = "\x1F";

TEST(BrowserScripts, BundleIdentifierMustBeHarmless) {
    EXPECT_TRUE(BrowserScripts::source(BrowserFamily::chromium, std::string(155, 'a')));
    EXPECT_FALSE(BrowserScripts::source(BrowserFamily::chromium, std::string(156, 'a')));
    EXPECT_FALSE(BrowserScripts::source(BrowserFamily::safari, ""));
    for (const std::string bad : {"com.apple Safari", "com.apple\"Safari", "com\\apple",
                                  "com.äpple.Safari", "com.apple.Safari\n"}) {
        EXPECT_FALSE(BrowserScripts::source(BrowserFamily::safari, bad)) << bad;
    }
    EXPECT_FALSE(BrowserScripts::source(BrowserFamily::geckoAX, "org.mozilla.firefox"));
}

TEST(BrowserScripts, ScriptsAddressTheBrowserAndCleanEveryValue) {
    const TextPattern unjoined(R"(sep & (m|wn|u|t)\b)", TextPattern::Case::sensitive);
    for (const BrowserFamily family :
         {BrowserFamily::chromium, BrowserFamily::arc, BrowserFamily::dia, BrowserFamily::safari}) {
        const auto script = BrowserScripts::source(family, "com.example.Browser_2-x");
        ASSERT_TRUE(script) << toText(family);
        EXPECT_NE(script->find("if application id \"com.example.Browser_2-x\" is not running "
                               "then return \"NOTRUNNING\""),
                  std::string::npos);
        EXPECT_NE(script->find("tell application id \"com.example.Browser_2-x\""),
                  std::string::npos);
        // A value read from the browser is never joined without going through `clean`.
        EXPECT_FALSE(unjoined.search(*script)) << toText(family);
    }
    EXPECT_NE(BrowserScripts::source(BrowserFamily::arc, "a")->find("incognito of w"),
              std::string::npos);
    EXPECT_EQ(BrowserScripts::source(BrowserFamily::chromium, "a")->find("incognito of w"),
              std::string::npos);
    EXPECT_NE(BrowserScripts::source(BrowserFamily::safari, "a")->find("current tab of w"),
              std::string::npos);
}

struct ParseCase {
    const char* name;
    std::string reply;
    Output expected;
};

// Rows print as their names, so test listings stay readable.
void PrintTo(const ParseCase& row, std::ostream* os) {
    *os << row.name;
}

class ReplyParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(ReplyParsing, ReadsTheFields) {
    EXPECT_EQ(BrowserScripts::parse(GetParam().reply), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    BrowserScripts, ReplyParsing,
    testing::Values(
        ParseCase{"NotRunningWithLineBreak", "NOTRUNNING\n", BrowserScripts::NotRunning{}},
        ParseCase{"NoWindow", "NOWINDOW", BrowserScripts::NoWindow{}},
        ParseCase{
            "OkSurroundedByBlanks",
            " OK\t" + kSep + "normal" + kSep + " Win " + kSep + "https://a.com" + kSep + "Tab\n",
            BrowserScripts::Ok{"normal", "Win", "https://a.com", "Tab"}},
        ParseCase{"OkInSmallLetters", "ok" + kSep + "normal" + kSep + kSep + kSep,
                  BrowserScripts::Unrecognized{}},
        ParseCase{"MissingValuesBecomeEmpty",
                  "OK" + kSep + "normal" + kSep + "missing value" + kSep + "missing value" + kSep +
                      "missing value",
                  BrowserScripts::Ok{"normal", "", "", ""}},
        ParseCase{"OkWithThreeFields", "OK" + kSep + "normal" + kSep + "Win",
                  BrowserScripts::Unrecognized{}},
        // A reply with a sixth field means a value carried a separator: its fields cannot
        // be trusted to be in place, so nothing is read from it.
        ParseCase{"OkWithExtraField",
                  "OK" + kSep + "normal" + kSep + "Win" + kSep + "https://evil.example" + kSep +
                      "Title" + kSep + "https://bank.example",
                  BrowserScripts::Unrecognized{}},
        ParseCase{"PrivateAlone", "PRIVATE", BrowserScripts::PrivateWindow{"", ""}},
        ParseCase{"PrivateKeepsMissingValue",
                  "PRIVATE" + kSep + " incognito " + kSep + "missing value",
                  BrowserScripts::PrivateWindow{"incognito", "missing value"}},
        ParseCase{"Empty", "", BrowserScripts::Unrecognized{}},
        ParseCase{"Garbage", "execution error", BrowserScripts::Unrecognized{}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wayrune
