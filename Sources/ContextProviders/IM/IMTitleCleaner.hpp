#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ContextProviders/IM/Conversation.hpp"
#include "ContextProviders/Support/AppCatalog.hpp"

namespace wayrune {

// Turns a messenger's window title into the chat the window shows, or nothing when the
// title names no chat (the application's own name, an unread count, a list page). Each
// family decorates its titles differently: Slack adds the workspace and a kind marker,
// Discord the server and channel emojis, Telegram has a fixed title for saved messages.
// Pure; safe from any thread.
struct IMTitleCleaner {
    // The names under which the family's application shows itself in its titles.
    static const std::vector<std::string>& appNames(IMFamily family);
    // Lower-case titles of Telegram's own notes chat.
    static const std::unordered_set<std::string>& telegramSavedMessagesTitles();

    // Nothing for a missing title, one over 1024 UTF-8 bytes, or one that names only
    // the application.
    static std::optional<Conversation> conversation(const std::optional<std::string>& title,
                                                    IMFamily family);

    // "#channel · Workspace", "Name · Workspace" or "Name"; never a group.
    static std::optional<std::string> slackName(std::string_view title);
    // "#channel › thread · Server", "#channel · Server", "Name · Server" or "Name".
    static std::optional<std::string> discordName(std::string_view title);
    // Whether the normalised, badge-free text is one of Telegram's saved-messages titles.
    static bool isTelegramSavedMessages(std::string_view text);

    struct EmojiStripped {
        std::string text;
        bool stripped = false;
    };
    // Removes Discord's channel emojis (with a following U+FE0F) and white space from the
    // start of `text`.
    static EmojiStripped strippingDiscordChannelEmoji(std::string_view text);
};

}  // namespace wayrune
