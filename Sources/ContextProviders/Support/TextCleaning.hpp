#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// Pure text functions shared by everything that derives a context from a window title or
// a chat header. None of them fails; "trimmed" means without Unicode white space at
// either end.
struct TextCleaning {
    // Removes unread-count badges ("(3) ", "【12+】") and bullet marks at the start and
    // bullet marks at the end, over up to six passes, and trims the result.
    static std::string strippingUnreadBadges(std::string_view text);

    // Removes the application's own name where the title carries it after a dash-like
    // separator at its end, or before such a separator or a colon at its start. Longer
    // names are tried first, so "Visual Studio Code" wins over "Code"; at most one
    // removal is made. Always returns the text trimmed.
    static std::string strippingAppName(std::string_view text,
                                        const std::vector<std::string>& names);

    // The title's segments between dash-like separators that have white space on both
    // sides, trimmed, without empty ones, in text order.
    static std::vector<std::string> segments(std::string_view text);

    // A window title as a snapshot keeps it (`PathUtilities::normalizeLabel`); nothing for
    // a missing title or one that normalises to empty text.
    static std::optional<std::string> normalizedLabel(const std::optional<std::string>& title);

    // Whether `text` contains one of `words` byte for byte; callers that ignore case
    // lower-case the text and keep the words in lower case.
    static bool containsAny(std::string_view text, std::span<const std::string_view> words);
};

}  // namespace wayrune
