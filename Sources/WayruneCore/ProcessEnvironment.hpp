#pragma once

#include <map>
#include <string>
#include <vector>

namespace wayrune {

using Environment = std::map<std::string, std::string>;

// A copy of this process's environment variables.
Environment currentProcessEnvironment();

// The user's preferred interface languages, most preferred first, as language tags
// ("zh-CN", "en-GB"). On Linux they come from LANGUAGE (a colon-separated list), then
// LC_ALL, LC_MESSAGES and LANG; the "C" and "POSIX" locales name no language.
std::vector<std::string> preferredLanguages(const Environment& environment);

}  // namespace wayrune
