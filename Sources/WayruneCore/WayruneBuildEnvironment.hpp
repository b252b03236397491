#pragma once

#include <optional>
#include <string_view>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The kind of build: it selects the bundle identifier, the data folder and the update feed.
enum class WayruneBuildEnvironment { production, sandbox, debug };

template <>
struct EnumCases<WayruneBuildEnvironment> {
    static constexpr std::array cases{
        std::pair{WayruneBuildEnvironment::production, std::string_view{"production"}},
        std::pair{WayruneBuildEnvironment::sandbox, std::string_view{"sandbox"}},
        std::pair{WayruneBuildEnvironment::debug, std::string_view{"debug"}},
    };
};

// The kind of the running build.
constexpr WayruneBuildEnvironment currentBuildEnvironment() {
    return WayruneBuildEnvironment::production;
}

}  // namespace wayrune
