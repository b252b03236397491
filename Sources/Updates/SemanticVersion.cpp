#include "Updates/SemanticVersion.hpp"

#include <charconv>
#include <vector>

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

// The value of a non-empty run of ASCII digits that fits 64 signed bits; nothing for
// anything else (a sign, a space, another script's digits, an overflowing run).
std::optional<std::int64_t> decimalValue(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view withoutLeading(std::string_view text, char c) {
    while (text.starts_with(c))
        text.remove_prefix(1);
    return text;
}

// Pieces of `text` between every `separator`, empty pieces kept.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

int compareIdentifiers(std::string_view a, std::string_view b) {
    const auto numberA = decimalValue(a);
    const auto numberB = decimalValue(b);
    if (numberA && numberB) {
        // Equal values written differently ("01", "1") rank above each other.
        return *numberA < *numberB ? -1 : 1;
    }
    if (numberA)
        return -1;
    if (numberB)
        return 1;
    const auto scalarsA = unicode::toUTF32(a);
    const auto scalarsB = unicode::toUTF32(b);
    return scalarsA < scalarsB ? -1 : 1;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view input) {
    const auto trimmed = unicode::trimWhiteSpace(input);
    std::string_view text = trimmed;
    if (text.starts_with('v') || text.starts_with('V'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;

    // Build metadata goes; a text of only "+" stays whole and fails as a number below.
    if (const auto unsigned_ = withoutLeading(text, '+'); !unsigned_.empty())
        text = unsigned_.substr(0, unsigned_.find('+'));

    text = withoutLeading(text, '-');
    if (text.empty())
        return std::nullopt;
    SemanticVersion version;
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        if (dash + 1 < text.size())
            version.prerelease = std::string(text.substr(dash + 1));
        text = text.substr(0, dash);
    }

    std::vector<std::int64_t> numbers;
    for (const auto piece : split(text, '.')) {
        if (piece.empty())
            continue;
        const auto value = decimalValue(piece);
        if (!value || numbers.size() == 3)
            return std::nullopt;
        numbers.push_back(*value);
    }
    if (numbers.empty())
        return std::nullopt;
    numbers.resize(3, 0);
    version.major = numbers[0];
    version.minor = numbers[1];
    version.patch = numbers[2];
    return version;
}

int SemanticVersion::comparePrerelease(std::string_view a, std::string_view b) {
    // Identifiers are compared in their canonical composition, so that the same letters
    // typed with combining marks count as identical.
    const auto composedA = unicode::nfc(a);
    const auto composedB = unicode::nfc(b);
    const auto identifiersA = split(composedA, '.');
    const auto identifiersB = split(composedB, '.');
    for (std::size_t i = 0; i < identifiersA.size() && i < identifiersB.size(); ++i) {
        if (identifiersA[i] != identifiersB[i])
            return compareIdentifiers(identifiersA[i], identifiersB[i]);
    }
    if (identifiersA.size() == identifiersB.size())
        return 0;
    return identifiersA.size() < identifiersB.size() ? -1 : 1;
}

bool operator<(const SemanticVersion& a, const SemanticVersion& b) {
    if (a.major != b.major)
        return a.major < b.major;
    if (a.minor != b.minor)
        return a.minor < b.minor;
    if (a.patch != b.patch)
        return a.patch < b.patch;
    if (!a.prerelease)
        return false;
    if (!b.prerelease)
        return true;
    return SemanticVersion::comparePrerelease(*a.prerelease, *b.prerelease) == -1;
}

bool SemanticVersion::isNewer(std::string_view candidate, std::string_view reference) {
    const auto newVersion = parse(candidate);
    const auto oldVersion = parse(reference);
    if (newVersion && oldVersion)
        return *oldVersion < *newVersion;
    return unicode::trimWhiteSpace(candidate) != unicode::trimWhiteSpace(reference);
}

}  // namespace wayrune

std::size_t std::hash<wayrune::SemanticVersion>::operator()(
    const wayrune::SemanticVersion& v) const noexcept {
    return wayrune::hashFields(v.major, v.minor, v.patch, v.prerelease);
}
