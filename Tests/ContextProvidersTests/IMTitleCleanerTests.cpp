#include <gtest/gtest.h>

#include "ContextProviders/IM/IMTitleCleaner.hpp"
#include "Support/ContextProviders/CapturePrinters.hpp"

namespace wayrune {
namespace {

struct TitleRow {
    const char* name;
    IMFamily family;
    std::optional<std::string> title;
    std::optional<Conversation> expected;
};

class MessengerTitle : public testing::TestWithParam<TitleRow> {};

TEST_P(MessengerTitle, NamesTheChat) {
    EXPECT_EQ(IMTitleCleaner::conversation(GetParam().title, GetParam().family),
              GetParam().expected);
}

std::optional<Conversation> chat(std::string name) {
    return Conversation{std::move(name), false};
}
std::optional<Conversation> group(std::string name) {
    return Conversation{std::move(name), true};
}
const std::optional<Conversation> none;
constexpr auto wechat = IMFamily::wechat;
constexpr auto slack = IMFamily::slack;
constexpr auto discord = IMFamily::discord;
constexpr auto telegram = IMFamily::telegram;

INSTANTIATE_TEST_SUITE_P(
    Titles, MessengerTitle,
    testing::Values(
        TitleRow{"Missing", wechat, std::nullopt, none}, TitleRow{"AllBlank", wechat, " \t ", none},
        TitleRow{"TooLong", wechat, std::string(1021, ' ') + "Team", none},
        TitleRow{"JustUnderTheLimit", wechat, std::string(1020, ' ') + "Team", chat("Team")},
        TitleRow{"AppNameAnyCase", wechat, "WECHAT", none},
        TitleRow{"AppNameWithCount", wechat, "微信 (3)", none},
        TitleRow{"AppNameWithFullWidthCount", wechat, "微信（12）", none},
        TitleRow{"ChatAfterAppName", wechat, "WeChat - 张三", chat("张三")},
        TitleRow{"GroupWithMemberCount", wechat, "(2) 产品讨论群 (12)", group("产品讨论群")},
        TitleRow{"SlackChannelKind", slack, "general (Channel) - Acme Corp - Slack",
                 chat("#general \u00B7 Acme Corp")},
        TitleRow{"SlackHashChannel", slack, "#design - Acme", chat("#design \u00B7 Acme")},
        TitleRow{"SlackOwnDM", slack, "Alice Chen (you) (DM) - Slack", chat("Alice Chen")},
        TitleRow{"SlackDMWithWorkspace", slack, "Alice Chen (DM) - Acme Corp - Slack",
                 chat("Alice Chen \u00B7 Acme Corp")},
        TitleRow{"SlackWorkspaceOnly", slack, "Acme Corp - Slack", none},
        TitleRow{"SlackNewItemsIgnored", slack, "3 new items - #design - Acme",
                 chat("#design \u00B7 Acme")},
        TitleRow{"DiscordEmojiChannel", discord, "\U0001F50A\uFE0F Lounge - Gaming Club",
                 chat("Lounge \u00B7 Gaming Club")},
        TitleRow{"DiscordNoEmojiNoServer", discord, "Lounge - Gaming Club", chat("Lounge")},
        TitleRow{"DiscordHashChannel", discord, "#announcements - Gaming Club - Discord",
                 chat("#announcements \u00B7 Gaming Club")},
        TitleRow{"DiscordThread", discord, "\U0001F9F5 Patch notes - #updates - Gaming Club",
                 chat("#updates \u203A Patch notes \u00B7 Gaming Club")},
        TitleRow{"DiscordUser", discord, "@alice_w - Discord", chat("alice_w")},
        TitleRow{"TelegramSavedMessages", telegram, "Saved Messages", chat("Saved Messages")},
        TitleRow{"TelegramDashCount", telegram, "Family \u2013 (5)", chat("Family")},
        TitleRow{"TelegramAppName", telegram, "Telegram Desktop", none}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IMTitleCleanerTests, TelegramSavedMessagesTest) {
    EXPECT_FALSE(IMTitleCleaner::isTelegramSavedMessages(""));
    EXPECT_TRUE(IMTitleCleaner::isTelegramSavedMessages("  收藏夹  "));
    EXPECT_FALSE(IMTitleCleaner::isTelegramSavedMessages("Alice"));
}

TEST(IMTitleCleanerTests, SlackAndDiscordNamesAreNeverGroups) {
    EXPECT_EQ(IMTitleCleaner::conversation("Design Team (12) (DM) - Acme", slack),
              chat("Design Team \u00B7 Acme"));
}

}  // namespace
}  // namespace wayrune
