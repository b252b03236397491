#include <gtest/gtest.h>

#include "ContextProviders/IM/ContactTextFilter.hpp"
#include "Support/ContextProviders/CapturePrinters.hpp"

namespace wayrune {
namespace {

struct FilterRow {
    const char* name;
    std::string text;
    std::optional<Conversation> expected;
};

class ContactConversation : public testing::TestWithParam<FilterRow> {};

TEST_P(ContactConversation, Reads) {
    EXPECT_EQ(ContactTextFilter::conversation(GetParam().text), GetParam().expected);
}

std::optional<Conversation> chat(std::string name) {
    return Conversation{std::move(name), false};
}
std::optional<Conversation> group(std::string name) {
    return Conversation{std::move(name), true};
}
const std::optional<Conversation> none;

INSTANTIATE_TEST_SUITE_P(
    Texts, ContactConversation,
    testing::Values(
        FilterRow{"PlainName", "  Alice   Chen ", chat("Alice Chen")},
        FilterRow{"BadgeRemoved", "(3) 产品讨论", chat("产品讨论")},
        FilterRow{"CountMakesGroup", "产品讨论 (12)", group("产品讨论")},
        FilterRow{"CountWithUnitMakesGroup", "Design Team (12 members)", group("Design Team")},
        FilterRow{"OnlyACount", "(12)", none}, FilterRow{"LineFeed", "Alice\nBob", none},
        FilterRow{"LineSeparator", "Alice\u2028Bob", none},
        FilterRow{"MessengerNameAnyCase", "WeChat", none},
        FilterRow{"GenericPhraseCapitals", "Chat Info", none},
        FilterRow{"ClockTime", "10:45", none},
        FilterRow{"ClockWithSecondsAndPm", "10:45:12 PM", none},
        FilterRow{"ChineseDayPartTime", "下午 3:05", none},
        FilterRow{"YearFirstDate", "2024/03/18", none}, FilterRow{"DayMonthDate", "18.03", none},
        FilterRow{"ChineseDate", "3月18日 星期一", none},
        FilterRow{"ChineseWeekday", "星期三", none}, FilterRow{"EnglishWeekdayShort", "Thu", none},
        FilterRow{"RelativeDay", "Yesterday 10:00", none},
        FilterRow{"SearchPrompt", "Search…", none}, FilterRow{"Presence", "Online", none},
        FilterRow{"Typing", "typing...", none}, FilterRow{"LastSeen", "last seen recently", none},
        FilterRow{"MemberCount", "128 members", none},
        FilterRow{"MemberAndOnlineCount", "1,024 members, 12 online", none},
        FilterRow{"MediaFileUpperCase", "IMG_2041.JPG", none},
        FilterRow{"SaveAsEllipsis", "Save As...", none},
        FilterRow{"ChineseDialogWord", "另存为", none},
        FilterRow{"ChineseDialogWordWithObject", "选择文件…", none},
        FilterRow{"DashesOnly", "---", none}, FilterRow{"PlusInParentheses", "(+)", none},
        FilterRow{"ExclamationFramed", "!Team!", chat("Team!")},
        FilterRow{"TrailingEllipsis", "Alice is writ...", none},
        FilterRow{"ChannelWordIsNotAChat", "files", none},
        FilterRow{"FullWidthDigitsNormalised", "项目组（１２）", group("项目组")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactTextFilterTests, LengthLimits) {
    std::string name64;
    for (int i = 0; i < 64; ++i)
        name64 += "é";  // two bytes, one character each
    EXPECT_EQ(ContactTextFilter::conversation(name64), chat(name64));
    EXPECT_EQ(ContactTextFilter::cleanChannelName(name64), name64);
    EXPECT_EQ(ContactTextFilter::conversation(name64 + "x"), none);
    EXPECT_EQ(ContactTextFilter::cleanChannelName(name64 + "x"), std::nullopt);

    // The byte limit is tested before anything else: 1025 bytes of blanks and a name.
    const std::string padded = std::string(1021, ' ') + "Team";
    EXPECT_EQ(ContactTextFilter::conversation(padded), none);
    EXPECT_EQ(ContactTextFilter::conversation(padded.substr(1)), chat("Team"));
}

TEST(ContactTextFilterTests, ChannelNamesAllowGenericWords) {
    EXPECT_EQ(ContactTextFilter::cleanChannelName("files"), "files");
    EXPECT_EQ(ContactTextFilter::cleanChannelName("design-review"), "design-review");
    EXPECT_EQ(ContactTextFilter::conversation("design-review"), chat("design-review"));
    EXPECT_EQ(ContactTextFilter::cleanChannelName("general (40)"), "general");
    EXPECT_EQ(ContactTextFilter::cleanChannelName("\u2026"), std::nullopt);
    EXPECT_EQ(ContactTextFilter::cleanChannelName("10:45"), std::nullopt);
    EXPECT_EQ(ContactTextFilter::cleanChannelName("a\rb"), std::nullopt);
}

}  // namespace
}  // namespace wayrune
