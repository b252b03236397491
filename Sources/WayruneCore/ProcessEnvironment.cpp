#include "WayruneCore/ProcessEnvironment.hpp"

#include <algorithm>

extern char** environ;

namespace wayrune {

Environment currentProcessEnvironment() {
    Environment result;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        result.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return result;
}

namespace {

// "zh_CN.UTF-8@pinyin" -> "zh-CN"; "" for locales that name no language.
std::string languageTag(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return {};
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

}  // namespace

std::vector<std::string> preferredLanguages(const Environment& environment) {
    std::vector<std::string> result;
    const auto add = [&result](const std::string& locale) {
        auto tag = languageTag(locale);
        if (!tag.empty() && std::find(result.begin(), result.end(), tag) == result.end()) {
            result.push_back(std::move(tag));
        }
    };
    if (const auto list = environment.find("LANGUAGE"); list != environment.end()) {
        std::size_t start = 0;
        while (start <= list->second.size()) {
            const auto colon = std::min(list->second.find(':', start), list->second.size());
            add(list->second.substr(start, colon - start));
            start = colon + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto found = environment.find(name); found != environment.end()) {
            add(found->second);
        }
    }
    return result;
}

}  // namespace wayrune
