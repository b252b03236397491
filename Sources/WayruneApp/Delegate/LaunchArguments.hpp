#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wayrune::LaunchArguments {

inline constexpr const char* openSettingsOption = "--open-settings";

// The settings section asked for on the command line (the program path first): none
// without "--open-settings"; "overview" when it is the last argument or is followed by a
// name that is not one of "overview", "rules", "favoritesAndBlacklist", "preferences"
// (exact case); otherwise that name.
std::optional<std::string> requestedSettingsSection(const std::vector<std::string>& arguments);

}  // namespace wayrune::LaunchArguments
