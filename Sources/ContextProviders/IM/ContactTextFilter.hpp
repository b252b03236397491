#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "ContextProviders/IM/Conversation.hpp"

namespace wayrune {

// The one gate every text read from a messenger passes before it may become a chat
// name: it cleans the text the same way for all sources and refuses what is not a chat
// (the messengers' own names, navigation words, times and dates, presence notices,
// member counts, file names, file-dialog words, punctuation). Pure; safe from any thread.
struct ContactTextFilter {
    // Lower-case texts that never name a chat.
    static const std::unordered_set<std::string>& genericWords();

    // The chat named by `text`: normalised and badge-free, a trailing member count in
    // parentheses removed (which marks a group). Nothing for a text over 1024 UTF-8
    // bytes, with a line break, of 65 or more characters, generic, beginning or ending
    // with "...", or refused by a filter.
    static std::optional<Conversation> conversation(std::string_view text);

    // A channel name (its "#" already removed) cleaned the same way; generic words are
    // allowed here, so a channel may be called "general" or "files".
    static std::optional<std::string> cleanChannelName(std::string_view text);

    // A text that contains a line break (U+000A to U+000D, U+0085, U+2028, U+2029).
    static bool containsLineBreak(std::string_view text);

    // Whether a normalised label shown next to a chat name is a member count ("(12)",
    // "12 members", "128 members, 5 online"), which makes the chat a group.
    static bool readsAsMemberCount(std::string_view label);

    // `name` with every en dash (U+2013) and hyphen (U+2010) written as "-": recognition
    // reads the dash of a group name as any of them.
    static std::string withPlainDashes(std::string name);
};

}  // namespace wayrune
