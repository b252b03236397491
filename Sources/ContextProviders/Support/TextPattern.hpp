#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace wayrune {

// A compiled ICU regular expression over UTF-8 text. The capture rules are written for
// ICU's syntax and semantics ("\s" is any Unicode white space, "\d" any decimal digit,
// "\p{P}" punctuation), so they are compiled here once and matched in UTF-16 the way the
// engine defines them. Invalid UTF-8 in a subject is read with U+FFFD in its place.
class TextPattern {
public:
    enum class Case { sensitive, insensitive };

    // The text of one match: what stands before it, the match itself, what follows, and
    // the capture groups (absent when a group did not take part in the match).
    struct Match {
        std::string before;
        std::string matched;
        std::string after;
        std::vector<std::optional<std::string>> groups;  // group 1 first
    };

    // A pattern that does not compile is a programming error: the process stops with a
    // message naming the pattern (every pattern of the system is a fixed text).
    explicit TextPattern(std::string_view pattern, Case matching = Case::insensitive);
    ~TextPattern();
    TextPattern(TextPattern&&) noexcept;
    TextPattern& operator=(TextPattern&&) noexcept;

    // True when the pattern matches somewhere in `text`.
    bool search(std::string_view text) const;
    // The first match in `text`, or nothing.
    std::optional<Match> firstMatch(std::string_view text) const;
    // The texts before, between and after the successive matches of `text` (one text when
    // nothing matches), found in one pass over the text.
    std::vector<std::string> split(std::string_view text) const;
    // `text` with every match replaced by `replacement` ("$1" names group 1; "\$" is a
    // dollar sign), as a regular-expression replacement does.
    std::string replaceAll(std::string_view text, std::string_view replacement = {}) const;

    // `literal` quoted so that the pattern engine matches it character for character.
    static std::string escape(std::string_view literal);

private:
    std::unique_ptr<icu::RegexPattern> pattern_;
};

}  // namespace wayrune
