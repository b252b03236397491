#pragma once

#include <string>
#include <string_view>

namespace wayrune {

// `text` without leading and trailing space separators (Unicode category Zs) and
// horizontal tabs. Line breaks stay: this is the narrower "whitespace" set that bundle
// identifiers and reply keywords are trimmed with, unlike `unicode::trimWhiteSpace`.
// Ill-formed UTF-8 comes back with U+FFFD in place of each bad sequence.
std::string trimSpacesAndTabs(std::string_view text);

}  // namespace wayrune
