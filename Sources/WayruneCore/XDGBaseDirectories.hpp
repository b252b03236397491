#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune::XDGBaseDirectories {

// Where this user's files live, after the XDG base directory rules. A variable counts only
// when it holds an absolute path; relative ones are ignored, as the rules ask.

// The user's home: $HOME, else the account's home directory, else "/".
std::filesystem::path home(const Environment& environment);
// Settings: $XDG_CONFIG_HOME, else home/.config.
std::filesystem::path configHome(const Environment& environment);
// Data: $XDG_DATA_HOME, else home/.local/share.
std::filesystem::path dataHome(const Environment& environment);
// The system's data folders: the absolute entries of $XDG_DATA_DIRS, else /usr/local/share
// and /usr/share.
std::vector<std::filesystem::path> dataDirs(const Environment& environment);
// Where data is looked for, most important first: dataHome, then dataDirs.
std::vector<std::filesystem::path> dataSearchPath(const Environment& environment);
// Files that live while the user is logged in: $XDG_RUNTIME_DIR, or nothing.
std::optional<std::filesystem::path> runtimeDir(const Environment& environment);

}  // namespace wayrune::XDGBaseDirectories
