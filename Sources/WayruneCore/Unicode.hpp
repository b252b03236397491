#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Unicode text helpers over UTF-8 `std::string`, backed by ICU and independent of the
// process locale.
//
// Ill-formed UTF-8 never crashes and never passes through silently: every function that
// returns new text returns well-formed UTF-8, with each ill-formed sequence replaced by
// U+FFFD. A caller that must refuse such text instead (paths, identifiers) checks
// `isValidUTF8` first. The comparison and predicate functions treat ill-formed
// sequences as U+FFFD too.
namespace wayrune::unicode {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF). NUL is well-formed.
bool isValidUTF8(std::string_view text);
// `text` with every ill-formed sequence replaced by U+FFFD; unchanged when well-formed.
std::string toValidUTF8(std::string_view text);

// Conversions between UTF-8 and UTF-16 (the unit of the platform's text ranges).
std::u16string toUTF16(std::string_view text);
std::string toUTF8(std::u16string_view text);
// The scalars of `text`, in order.
std::u32string toUTF32(std::string_view text);
std::string fromUTF32(std::u32string_view scalars);
// Length of `text` in UTF-16 code units.
std::size_t utf16Length(std::string_view text);

// Normalisation forms.
std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
std::string nfkc(std::string_view text);

// Full lower-case mapping in the root locale ("İ" becomes "i̇", "ΑΣ" becomes "ασ").
std::string lowercased(std::string_view text);
// Full case folding ("Straße" folds to "strasse"): the form to compare without case.
std::string caseFolded(std::string_view text);
// Equality and three-way order (<0, 0, >0) of the case-folded texts.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
int compareIgnoringCase(std::string_view a, std::string_view b);
// True when the case-folded `text` contains the case-folded `needle` (an empty needle is
// contained in everything).
bool containsIgnoringCase(std::string_view text, std::string_view needle);

// White space is the Unicode White_Space property: U+0009 to U+000D, U+0020, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. This is
// the platform's "white space and newlines" set; zero-width characters are not in it.
bool isWhiteSpace(char32_t scalar);
// `text` without white-space scalars at either end.
std::string trimWhiteSpace(std::string_view text);
// The pieces between runs of white space, with no empty pieces. The text is split at
// user-perceived characters (grapheme clusters) that begin with white space, so a
// combining mark that follows a space goes with the space.
std::vector<std::string> splitWhiteSpace(std::string_view text);
// The pieces of `splitWhiteSpace` joined with one space: trims and collapses runs.
std::string collapseWhiteSpace(std::string_view text);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
// The first `count` user-perceived characters (all of them when there are fewer).
std::string graphemePrefix(std::string_view text, std::size_t count);
// `text` as well-formed UTF-8 when it has at most `maxBytes` bytes, else its first
// `maxBytes` bytes or fewer, cut before a character, followed by "…". For showing outside
// text of any length in a message; costs no more than the excerpt.
std::string excerpt(std::string_view text, std::size_t maxBytes);

}  // namespace wayrune::unicode
