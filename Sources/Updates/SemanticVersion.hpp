#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// A release number read leniently from a version text ("v1.2", "1.2.3-beta.1+build.5"):
// up to three numbers and an optional pre-release label; build metadata is dropped.
//
// `operator<` follows Semantic Versioning precedence, with one tie-break that makes it NOT
// a strict weak order: pre-release identifiers that are numerically equal but written
// differently ("01" and "1") rank each above the other, so neither version is less than
// the other although the two are unequal. Never use it as the comparator of std::sort,
// std::set, std::map or any other algorithm or container that needs a strict weak order:
// their behaviour would be undefined. It exists only to answer "is this one newer?".
struct SemanticVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;
    std::optional<std::string> prerelease;  // everything after the separator, unchanged

    // The version in `text`, or nothing when `text` is not one. Never throws.
    static std::optional<SemanticVersion> parse(std::string_view text);

    // Whether `candidate` is a newer release than `reference`. When either text is not a
    // version, any difference between the trimmed texts counts as newer.
    static bool isNewer(std::string_view candidate, std::string_view reference);

    // -1, 0 or 1: the precedence of pre-release label `a` against `b`. Numerically equal
    // identifiers written differently give 1 whichever side is first.
    static int comparePrerelease(std::string_view a, std::string_view b);

    bool operator==(const SemanticVersion&) const = default;
    // Not a strict weak order: see above.
    friend bool operator<(const SemanticVersion& a, const SemanticVersion& b);
    friend bool operator>(const SemanticVersion& a, const SemanticVersion& b) { return b < a; }
    friend bool operator<=(const SemanticVersion& a, const SemanticVersion& b) { return !(b < a); }
    friend bool operator>=(const SemanticVersion& a, const SemanticVersion& b) { return !(a < b); }
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::SemanticVersion> {
    std::size_t operator()(const wayrune::SemanticVersion& version) const noexcept;
};
