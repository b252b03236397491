#pragma once

#include <array>
#include <string>
#include <string_view>

#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The one short status message over the settings pages. Every banner shown gets a new `id`,
// so a pending dismissal can tell whether the banner it was started for is still the one
// on screen.
struct StatusBanner {
    enum class Style { info, success, warning, error };

    Uuid id;
    Style style = Style::info;
    std::string message;  // already in the interface language

    bool operator==(const StatusBanner&) const = default;
};

template <>
struct EnumCases<StatusBanner::Style> {
    using Style = StatusBanner::Style;
    static constexpr std::array cases{
        std::pair{Style::info, std::string_view{"info"}},
        std::pair{Style::success, std::string_view{"success"}},
        std::pair{Style::warning, std::string_view{"warning"}},
        std::pair{Style::error, std::string_view{"error"}},
    };
};

}  // namespace wayrune
