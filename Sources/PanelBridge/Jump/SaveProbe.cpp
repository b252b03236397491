#include "PanelBridge/Jump/SaveProbe.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::array<std::string_view, 4> expectedSuffixes{"", ".crdownload", ".download", ".part"};
constexpr std::array<std::string_view, 3> strippableSuffixes{".crdownload", ".download", ".part"};
constexpr std::array<std::string_view, 8> rewriteExtensions{"jpg",  "jpeg", "png", "gif",
                                                            "webp", "heic", "mp4", "mov"};

// The applications known to save files under names of their own, with the prefixes of
// those names.
const std::vector<std::string_view>* rewritePrefixes(std::string_view client) {
    static const std::vector<std::string_view> wecom{"wxwork", "wecom", "企业微信"};
    static const std::vector<std::string_view> wechat{"wechat", "weixin", "微信", "wx"};
    if (client == "com.tencent.WeWorkMac")
        return &wecom;
    if (client == "com.tencent.xinWeChat")
        return &wechat;
    return nullptr;
}

bool isNumeric(char32_t scalar) {
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Non-empty and numeric characters only.
bool isAllNumeric(std::string_view text) {
    const auto scalars = unicode::toUTF32(text);
    return !scalars.empty() && std::all_of(scalars.begin(), scalars.end(), isNumeric);
}

std::size_t numericCount(std::string_view text) {
    const auto scalars = unicode::toUTF32(text);
    return static_cast<std::size_t>(std::count_if(scalars.begin(), scalars.end(), isNumeric));
}

// Spaces and tabs only; line breaks stay.
std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A file name split into its stem and its extension: the extension is the text after the
// last "." (a leading "." of a hidden name does not start one); the stem is the whole name
// when the extension is empty, so "draft." keeps its dot.
struct NameParts {
    std::string stem;
    std::string extension;
};

NameParts split(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return {std::string(name), {}};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

std::string join(const std::string& directory, std::string_view name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + std::string(name);
    return directory + "/" + std::string(name);
}

bool writtenSince(const PanelFileSystem& files, const std::string& path, double since) {
    const auto facts = files.facts(path);
    if (!facts)
        return false;
    for (const auto& date :
         {facts->addedToDirectoryDate, facts->contentModificationDate, facts->creationDate}) {
        if (date && *date >= since)
            return true;
    }
    return false;
}

}  // namespace

SaveProbe::Result SaveProbe::inspect(std::optional<double> previousDate,
                                     const PanelFileSystem& files, const CancelToken& token) const {
    if (filename) {
        for (const auto suffix : expectedSuffixes) {
            if (writtenSince(files, join(directory, *filename + std::string(suffix)), since))
                return {true, std::nullopt};
        }
    }

    const auto folder = files.facts(directory);
    if (!folder || !folder->contentModificationDate)
        return {false, std::nullopt};
    const double date = *folder->contentModificationDate;
    if (date < since)
        return {false, date};
    if (previousDate && *previousDate == date)
        return {false, date};

    const auto names = files.entries(directory);
    if (!names)
        return {false, date};
    const std::optional<std::string> stem =
        filename ? std::optional(unicode::lowercased(split(*filename).stem)) : std::nullopt;
    int rewrites = 0;
    for (const auto& name : *names) {
        if (token.isCancelled())
            return {false, date};
        const bool rewrite = isPossibleRewrite(name);
        const bool byStem = stem && unicode::lowercased(name).starts_with(*stem);
        const auto path = join(directory, name);
        if (!(byStem || rewrite) || !writtenSince(files, path, since))
            continue;
        if (filename && filenameMatchesSavedEntry(*filename, name))
            return {true, std::nullopt};
        if (rewrite) {
            const auto facts = files.facts(path);
            if (facts && facts->isRegularFile)
                ++rewrites;
        }
    }
    return {rewrites == 1, date};
}

bool SaveProbe::isPossibleRewrite(std::string_view name) const {
    if (name.starts_with("."))
        return false;
    if (!filename)
        return clickedSave;
    const auto* prefixes = rewritePrefixes(client);
    if (!prefixes)
        return false;
    const auto lowered = unicode::lowercased(name);
    const auto extension = split(lowered).extension;
    if (std::find(rewriteExtensions.begin(), rewriteExtensions.end(), extension) ==
        rewriteExtensions.end()) {
        return false;
    }
    const bool prefixed = std::any_of(prefixes->begin(), prefixes->end(),
                                      [&](auto prefix) { return lowered.starts_with(prefix); });
    return prefixed && numericCount(lowered) > 5;
}

bool SaveProbe::filenameMatchesSavedEntry(std::string_view expectedName,
                                          std::string_view candidateName) {
    const std::string expected = unicode::trimWhiteSpace(expectedName);
    std::string candidate = unicode::trimWhiteSpace(candidateName);
    if (expected.empty() || candidate.empty())
        return false;
    const auto loweredCandidate = unicode::lowercased(candidate);
    for (const auto suffix : strippableSuffixes) {
        if (loweredCandidate.ends_with(suffix)) {
            // The suffixes are ASCII, so they are as long in the original as lower-cased.
            candidate.resize(candidate.size() - suffix.size());
            break;
        }
    }
    if (candidate.empty())
        return false;
    if (unicode::equalsIgnoringCase(expected, candidate))
        return true;
    if (unicode::lowercased(candidate).starts_with(unicode::lowercased(expected) + "."))
        return true;

    const auto e = split(expected);
    const auto c = split(candidate);
    if (e.extension.empty())
        return isDeduplicatedStem(c.stem, expected) || isDeduplicatedStem(candidate, expected);
    if (unicode::equalsIgnoringCase(e.extension, c.extension) &&
        isDeduplicatedStem(c.stem, e.stem)) {
        return true;
    }
    if (!c.extension.empty())
        return isDeduplicatedStem(c.stem, expected);
    return false;
}

bool SaveProbe::isDeduplicatedStem(std::string_view candidateStem, std::string_view baseStem) {
    const auto candidate = unicode::lowercased(candidateStem);
    const auto base = unicode::lowercased(baseStem);
    if (base.empty() || !candidate.starts_with(base))
        return false;
    const std::string_view rest = std::string_view(candidate).substr(base.size());
    if (rest.empty())
        return true;
    if (rest.size() >= 3 && rest.starts_with(" (") && rest.ends_with(")"))
        return isAllNumeric(rest.substr(2, rest.size() - 3));
    if ((rest.front() == ' ' || rest.front() == '-' || rest.front() == '_') &&
        isAllNumeric(rest.substr(1))) {
        return true;
    }
    for (const std::string_view word : {std::string_view(" copy"), std::string_view(" 副本")}) {
        if (rest.starts_with(word)) {
            const auto tail = trimSpacesAndTabs(rest.substr(word.size()));
            return tail.empty() || isAllNumeric(tail);
        }
    }
    return false;
}

}  // namespace wayrune
