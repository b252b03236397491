#include "ContextProviders/Support/TextPattern.hpp"

#include <cstdio>
#include <cstdlib>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace wayrune {

namespace {

icu::UnicodeString utf16(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

[[noreturn]] void patternFailed(std::string_view pattern, UErrorCode status) {
    std::fprintf(stderr, "invalid built-in pattern (%s): %.*s\n", u_errorName(status),
                 static_cast<int>(pattern.size()), pattern.data());
    std::abort();
}

}  // namespace

TextPattern::TextPattern(std::string_view pattern, Case matching) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    const uint32_t flags = matching == Case::insensitive ? UREGEX_CASE_INSENSITIVE : 0;
    pattern_.reset(icu::RegexPattern::compile(utf16(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !pattern_)
        patternFailed(pattern, status);
}

TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

bool TextPattern::search(std::string_view text) const {
    const icu::UnicodeString subject = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    if (U_FAILURE(status))
        return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

std::optional<TextPattern::Match> TextPattern::firstMatch(std::string_view text) const {
    const icu::UnicodeString subject = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    const int32_t start = matcher->start(status);
    const int32_t end = matcher->end(status);
    if (U_FAILURE(status))
        return std::nullopt;
    Match match;
    match.before = utf8(icu::UnicodeString(subject, 0, start));
    match.matched = utf8(icu::UnicodeString(subject, start, end - start));
    match.after = utf8(icu::UnicodeString(subject, end));
    for (int32_t group = 1; group <= matcher->groupCount(); ++group) {
        const int32_t groupStart = matcher->start(group, status);
        if (U_FAILURE(status) || groupStart < 0) {
            status = U_ZERO_ERROR;
            match.groups.emplace_back(std::nullopt);
            continue;
        }
        const int32_t groupEnd = matcher->end(group, status);
        match.groups.emplace_back(
            utf8(icu::UnicodeString(subject, groupStart, groupEnd - groupStart)));
    }
    return match;
}

std::vector<std::string> TextPattern::split(std::string_view text) const {
    const icu::UnicodeString subject = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    if (U_FAILURE(status))
        return {std::string(text)};
    std::vector<std::string> pieces;
    int32_t pieceStart = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status) || end == start)
            break;  // an empty match separates nothing
        pieces.push_back(utf8(icu::UnicodeString(subject, pieceStart, start - pieceStart)));
        pieceStart = end;
    }
    pieces.push_back(utf8(icu::UnicodeString(subject, pieceStart)));
    return pieces;
}

std::string TextPattern::replaceAll(std::string_view text, std::string_view replacement) const {
    const icu::UnicodeString subject = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(subject, status));
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString result = matcher->replaceAll(utf16(replacement), status);
    if (U_FAILURE(status))
        return std::string(text);
    return utf8(result);
}

std::string TextPattern::escape(std::string_view literal) {
    // ICU takes a backslash before any ASCII character that is not a letter or digit as
    // that character itself, so quoting all of them is safe and covers every operator.
    std::string result;
    result.reserve(literal.size() * 2);
    for (const char c : literal) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || (byte >= '0' && byte <= '9') ||
                           (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        if (!plain)
            result.push_back('\\');
        result.push_back(c);
    }
    return result;
}

}  // namespace wayrune
