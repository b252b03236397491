#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wayrune::DesktopEntryFile {

// Desktop entries are small; a larger file is not one worth reading, and reading it whole
// would cost its size in memory.
inline constexpr std::uintmax_t maxBytes = 256 * 1024;

using Keys = std::map<std::string, std::string>;

// The keys of the file's "[Desktop Entry]" group: each key and value trimmed, the value's
// escapes undone and made well-formed UTF-8 (each ill-formed sequence becomes U+FFFD);
// the first of a repeated key counts. Nothing when the file is not a regular file, cannot
// be read or is larger than `maxBytes`.
std::optional<Keys> read(const std::filesystem::path& file);
// The same for a file's content.
Keys parse(std::string_view content);
// A value with the escapes of the format undone: \s, \n, \t, \r, \\.
std::string unescaped(std::string_view value);

}  // namespace wayrune::DesktopEntryFile
