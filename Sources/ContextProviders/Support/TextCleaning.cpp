#include "ContextProviders/Support/TextCleaning.hpp"

#include <algorithm>

#include "ContextProviders/Support/TextPattern.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr int kMaxBadgePasses = 6;
constexpr std::string_view kDashSeparator = R"(\s+[—–\-|·｜]\s+)";
constexpr std::string_view kStartSeparator = R"((?:\s+[—–\-|·｜]\s+|\s*[:：]\s*))";

}  // namespace

std::string TextCleaning::strippingUnreadBadges(std::string_view text) {
    static const TextPattern leadingCount(R"(^\s*[(\[（【]\s*\d+\+?\s*[)\]）】]\s*)");
    static const TextPattern leadingBullets(R"(^\s*[•●◉○◦·∙⋅⏺*!]+\s*)");
    static const TextPattern trailingBullets(R"(\s*[•●◉⏺]+\s*$)");

    std::string current = unicode::toValidUTF8(text);
    for (int pass = 0; pass < kMaxBadgePasses; ++pass) {
        std::string next = leadingCount.replaceAll(current);
        next = leadingBullets.replaceAll(next);
        next = trailingBullets.replaceAll(next);
        next = unicode::trimWhiteSpace(next);
        if (next == current)
            return next;
        current = std::move(next);
    }
    return current;
}

std::string TextCleaning::strippingAppName(std::string_view text,
                                           const std::vector<std::string>& names) {
    std::vector<std::string> ordered = names;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return unicode::graphemeCount(a) > unicode::graphemeCount(b);
    });
    const std::string given = unicode::toValidUTF8(text);
    for (const std::string& name : ordered) {
        if (name.empty())
            continue;
        const std::string literal = TextPattern::escape(name);
        const TextPattern endForm(std::string(kDashSeparator) + literal + R"(\s*$)");
        std::string result = endForm.replaceAll(given);
        if (result != given)
            return unicode::trimWhiteSpace(result);
        const TextPattern startForm(R"(^\s*)" + literal + std::string(kStartSeparator));
        result = startForm.replaceAll(given);
        if (result != given)
            return unicode::trimWhiteSpace(result);
    }
    return unicode::trimWhiteSpace(given);
}

std::vector<std::string> TextCleaning::segments(std::string_view text) {
    static const TextPattern separator(kDashSeparator, TextPattern::Case::sensitive);
    // One pass: cutting the first match off and searching the rest again would convert
    // the remaining text once per separator, quadratic in a long title.
    const std::vector<std::string> pieces = separator.split(unicode::toValidUTF8(text));

    std::vector<std::string> result;
    for (const std::string& piece : pieces) {
        std::string trimmed = unicode::trimWhiteSpace(piece);
        if (!trimmed.empty())
            result.push_back(std::move(trimmed));
    }
    return result;
}

bool TextCleaning::containsAny(std::string_view text, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [text](std::string_view word) {
        return text.find(word) != std::string_view::npos;
    });
}

std::optional<std::string> TextCleaning::normalizedLabel(const std::optional<std::string>& title) {
    if (!title)
        return std::nullopt;
    std::string normalized = PathUtilities::normalizeLabel(*title);
    if (normalized.empty())
        return std::nullopt;
    return normalized;
}

}  // namespace wayrune
