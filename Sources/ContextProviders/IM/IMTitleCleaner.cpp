#include "ContextProviders/IM/IMTitleCleaner.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "ContextProviders/IM/ContactTextFilter.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/Support/TextPattern.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::size_t maxTitleBytes = 1024;
constexpr std::string_view chatJoiner = " \u00B7 ";    // chat or channel · workspace
constexpr std::string_view threadJoiner = " \u203A ";  // channel › thread

constexpr std::array<std::string_view, 7> directMessageWords{
    "dm", "direct message", "私信", "直接消息", "群组私信", "群組私信", "group dm"};
constexpr std::array<std::string_view, 10> channelWords{"channel",    "频道",   "頻道",   "kanal",
                                                        "canal",      "chaîne", "chaine", "canale",
                                                        "チャンネル", "채널"};

std::string badgeFree(std::string_view text) {
    return TextCleaning::strippingUnreadBadges(text);
}

std::optional<std::string> conversationName(std::string_view text) {
    if (auto chat = ContactTextFilter::conversation(text))
        return chat->name;
    return std::nullopt;
}

// "<name> · <server>" when the workspace or server segment reads as a name.
std::string withServer(std::string name, const std::optional<std::string>& server) {
    if (!server)
        return name;
    if (auto serverName = conversationName(*server)) {
        name += chatJoiner;
        name += *serverName;
    }
    return name;
}

std::string dropFirstScalar(const std::string& text) {
    return text.empty() ? text : text.substr(1);  // only called after a "#" or "@" prefix
}

// A trimming of blanks and parentheses from both ends, as used for a Slack kind marker.
std::string trimBlanksAndParentheses(const std::string& text) {
    const std::u32string scalars = unicode::toUTF32(text);
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    const auto strip = [](char32_t c) { return c == '(' || c == ')' || unicode::isWhiteSpace(c); };
    while (begin < end && strip(scalars[begin]))
        ++begin;
    while (end > begin && strip(scalars[end - 1]))
        --end;
    return unicode::fromUTF32(std::u32string_view(scalars).substr(begin, end - begin));
}

}  // namespace

const std::vector<std::string>& IMTitleCleaner::appNames(IMFamily family) {
    static const std::map<IMFamily, std::vector<std::string>> names{
        {IMFamily::wechat, {"微信", "WeChat", "Weixin"}},
        {IMFamily::wecom, {"企业微信", "企業微信", "WeCom", "WXWork", "WeWork"}},
        {IMFamily::feishu, {"飞书", "飛書", "Lark", "Feishu", "Lark Messenger"}},
        {IMFamily::slack, {"Slack"}},
        {IMFamily::discord, {"Discord"}},
        {IMFamily::telegram, {"Telegram", "Telegram Desktop"}},
    };
    return names.at(family);
}

const std::unordered_set<std::string>& IMTitleCleaner::telegramSavedMessagesTitles() {
    static const std::unordered_set<std::string> titles{
        "收藏", "收藏夹", "收藏夾", "已保存的消息", "已儲存的訊息", "saved messages"};
    return titles;
}

std::optional<Conversation> IMTitleCleaner::conversation(const std::optional<std::string>& title,
                                                         IMFamily family) {
    if (!title || title->size() > maxTitleBytes)
        return std::nullopt;
    std::string text = PathUtilities::normalizeLabel(*title);
    if (text.empty())
        return std::nullopt;
    text = badgeFree(text);
    const auto& names = appNames(family);
    // "WeChat (3)": the name at the end keeps itself and loses its unread count.
    for (const std::string& name : names) {
        const TextPattern countAfterName("(^|\\s)(" + TextPattern::escape(name) +
                                         ")\\s*[(（\\[]\\s*\\d+\\+?\\s*[)）\\]]\\s*$");
        text = countAfterName.replaceAll(text, "$1$2");
    }
    text = badgeFree(TextCleaning::strippingAppName(text, names));
    if (text.empty())
        return std::nullopt;
    for (const std::string& name : names) {
        if (unicode::equalsIgnoringCase(text, name))
            return std::nullopt;
    }
    switch (family) {
        case IMFamily::slack:
            if (auto name = slackName(text))
                return Conversation{*name, false};
            return std::nullopt;
        case IMFamily::discord:
            if (auto name = discordName(text))
                return Conversation{*name, false};
            return std::nullopt;
        case IMFamily::telegram: {
            static const TextPattern dashCount(R"re(\s+[–—\-]\s*[(（\[]\s*\d+\+?\s*[)）\]]\s*$)re");
            std::string name = unicode::trimWhiteSpace(dashCount.replaceAll(text));
            if (telegramSavedMessagesTitles().count(unicode::lowercased(name)) > 0) {
                return Conversation{name, false};
            }
            return ContactTextFilter::conversation(name);
        }
        case IMFamily::wechat:
        case IMFamily::wecom:
        case IMFamily::feishu:
            return ContactTextFilter::conversation(text);
    }
    return std::nullopt;
}

std::optional<std::string> IMTitleCleaner::slackName(std::string_view title) {
    static const TextPattern newItems(
        R"re(^\d+\+?\s*(?:new items?|unread(?: messages?)?|个新项目|個新項目|項新項目|条新消息|條新消息|条未读(?:消息)?|條未讀(?:消息)?|개\s*새\s*항목|件の新着.*)$)re");
    static const TextPattern kindMarker(R"re(\s*\(([^()]*)\)\s*$)re", TextPattern::Case::sensitive);
    static const TextPattern youMark(R"re(\s*\((?:you|你)\)\s*$)re");

    std::vector<std::string> parts;
    for (std::string& segment : TextCleaning::segments(title)) {
        if (!newItems.search(badgeFree(segment)))
            parts.push_back(std::move(segment));
    }
    if (parts.empty())
        return std::nullopt;
    const std::string head = badgeFree(parts[0]);
    const std::optional<std::string> workspace =
        parts.size() >= 2 ? std::optional(badgeFree(parts[1])) : std::nullopt;

    std::optional<std::string> kind;
    std::string name = head;
    if (const auto marker = kindMarker.firstMatch(head)) {
        kind = unicode::lowercased(trimBlanksAndParentheses(marker->matched));
        name = marker->before;
        if (TextCleaning::containsAny(*kind, directMessageWords))
            name = youMark.replaceAll(name);
    }
    name = badgeFree(name);
    const bool startsWithHash = name.starts_with('#');
    const bool isChannel =
        startsWithHash || (kind && TextCleaning::containsAny(*kind, channelWords));
    if (parts.size() == 1 && !kind && !startsWithHash)
        return std::nullopt;
    if (startsWithHash)
        name = dropFirstScalar(name);

    if (isChannel) {
        const auto channel = ContactTextFilter::cleanChannelName(name);
        if (!channel)
            return std::nullopt;
        return withServer("#" + *channel, workspace);
    }
    const auto person = conversationName(name);
    if (!person)
        return std::nullopt;
    return withServer(*person, workspace);
}

IMTitleCleaner::EmojiStripped IMTitleCleaner::strippingDiscordChannelEmoji(std::string_view text) {
    static constexpr std::array<char32_t, 8> channelEmojis{0x1F50A, 0x1F508, 0x1F509, 0x1F399,
                                                           0x1F4AC, 0x1F9F5, 0x1F4E2, 0x1F4CB};
    const std::u32string scalars = unicode::toUTF32(text);
    std::size_t index = 0;
    bool stripped = false;
    while (index < scalars.size()) {
        const char32_t scalar = scalars[index];
        if (std::find(channelEmojis.begin(), channelEmojis.end(), scalar) != channelEmojis.end()) {
            ++index;
            if (index < scalars.size() && scalars[index] == 0xFE0F)
                ++index;
            while (index < scalars.size() && unicode::isWhiteSpace(scalars[index]))
                ++index;
            stripped = true;
        } else if (unicode::isWhiteSpace(scalar)) {
            ++index;
        } else {
            break;
        }
    }
    const std::string rest = unicode::fromUTF32(std::u32string_view(scalars).substr(index));
    return {unicode::trimWhiteSpace(rest), stripped};
}

std::optional<std::string> IMTitleCleaner::discordName(std::string_view title) {
    const std::vector<std::string> segments = TextCleaning::segments(title);
    if (segments.empty())
        return std::nullopt;
    const EmojiStripped first = strippingDiscordChannelEmoji(badgeFree(segments[0]));

    if (segments.size() >= 3) {
        const std::string second = strippingDiscordChannelEmoji(badgeFree(segments[1])).text;
        const std::string third = badgeFree(segments[2]);
        if (second.starts_with('#')) {
            const auto thread = conversationName(first.text);
            const auto channel = ContactTextFilter::cleanChannelName(dropFirstScalar(second));
            if (thread && channel) {
                return withServer("#" + *channel + std::string(threadJoiner) + *thread, third);
            }
        }
    }

    const std::optional<std::string> server =
        segments.size() >= 2 ? std::optional(badgeFree(segments[1])) : std::nullopt;
    if (first.text.starts_with('#')) {
        const auto channel = ContactTextFilter::cleanChannelName(dropFirstScalar(first.text));
        if (!channel)
            return std::nullopt;
        return withServer("#" + *channel, server);
    }
    if (first.text.starts_with('@'))
        return conversationName(dropFirstScalar(first.text));
    const auto person = conversationName(first.text);
    if (!person)
        return std::nullopt;
    return first.stripped ? withServer(*person, server) : *person;
}

bool IMTitleCleaner::isTelegramSavedMessages(std::string_view text) {
    const std::string cleaned =
        unicode::trimWhiteSpace(badgeFree(PathUtilities::normalizeLabel(text)));
    return !cleaned.empty() &&
           telegramSavedMessagesTitles().count(unicode::lowercased(cleaned)) > 0;
}

}  // namespace wayrune
