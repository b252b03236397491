// The web-address helpers of BrowserContextProvider: which addresses read from a browser
// count as web pages, and which URL path prefix names a site's section or project.

#include <unicode/uchar.h>

#include <vector>

#include "ContextProviders/Browser/BrowserContextProvider.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

bool isNumeric(char32_t scalar) {
    switch (u_charType(static_cast<UChar32>(scalar))) {
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

bool isLetter(char32_t scalar) {
    return u_isalpha(static_cast<UChar32>(scalar)) != 0;
}

// A path segment that identifies one item (an issue number, a hash, a generated id)
// rather than naming a section: such a segment ends the prefix.
bool looksLikeOpaqueID(std::string_view segment) {
    const std::u32string scalars = unicode::toUTF32(segment);
    bool allNumeric = !scalars.empty();
    bool anyNumeric = false;
    bool anyLetter = false;
    for (const char32_t scalar : scalars) {
        const bool numeric = isNumeric(scalar);
        allNumeric = allNumeric && numeric;
        anyNumeric = anyNumeric || numeric;
        anyLetter = anyLetter || isLetter(scalar);
    }
    if (allNumeric)
        return true;
    const std::size_t length = unicode::graphemeCount(segment);
    if (anyLetter && anyNumeric && length > 15)
        return true;
    return length > 23;
}

}  // namespace

// Public source-code and model hosting services, where a project is addressed as
// account/project.
const std::set<std::string, std::less<>> BrowserContextProvider::twoSegmentHosts{
    "github.com", "gitlab.com", "bitbucket.org", "codeberg.org", "gitee.com", "huggingface.co",
};

std::optional<std::string> BrowserContextProvider::canonicalWebURL(std::string_view address) {
    const std::string trimmed = unicode::trimWhiteSpace(address);
    if (trimmed.empty() || trimmed.find(' ') != std::string::npos)
        return std::nullopt;
    const auto components = PathUtilities::webURLComponents(trimmed);
    if (!components || !components->percentEncodedHost)
        return std::nullopt;
    const std::string host =
        unicode::lowercased(components->host().value_or(*components->percentEncodedHost));
    if (host.empty())
        return std::nullopt;
    if (host.find('.') == std::string::npos && host != "localhost" && !host.starts_with("[")) {
        return std::nullopt;
    }
    if (trimmed.find("://") != std::string::npos)
        return trimmed;
    return components->string();
}

std::optional<std::string> BrowserContextProvider::meaningfulPathPrefix(std::string_view url) {
    const auto host = PathUtilities::normalizedHost(url);
    if (!host)
        return std::nullopt;
    const std::vector<std::string> segments = PathUtilities::segments(url);

    const std::size_t limit = twoSegmentHosts.contains(*host) ? 2 : 1;
    std::string prefix = *host;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < segments.size() && kept < limit; ++i) {
        if (looksLikeOpaqueID(segments[i]))
            break;
        prefix += "/" + segments[i];
        ++kept;
    }
    if (kept == 0)
        return std::nullopt;
    return prefix;
}

}  // namespace wayrune
