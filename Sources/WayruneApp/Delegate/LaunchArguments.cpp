#include "WayruneApp/Delegate/LaunchArguments.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace wayrune::LaunchArguments {

namespace {

constexpr std::array<std::string_view, 4> sectionNames{"overview", "rules", "favoritesAndBlacklist",
                                                       "preferences"};

}  // namespace

std::optional<std::string> requestedSettingsSection(const std::vector<std::string>& arguments) {
    const auto option = std::find(arguments.begin(), arguments.end(), openSettingsOption);
    if (option == arguments.end())
        return std::nullopt;
    const auto name = std::next(option);
    if (name != arguments.end() &&
        std::find(sectionNames.begin(), sectionNames.end(), *name) != sectionNames.end()) {
        return *name;
    }
    return std::string("overview");
}

}  // namespace wayrune::LaunchArguments
