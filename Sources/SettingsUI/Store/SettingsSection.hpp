#pragma once

#include <array>
#include <string>
#include <string_view>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The pages of the settings window, in sidebar order. The text form (`toText`) is the case
// name and serves as the section's identifier; `enumFromText<SettingsSection>` reads it back
// and gives nothing for a text that names no section.
enum class SettingsSection { overview, rules, favoritesAndBlacklist, preferences };

template <>
struct EnumCases<SettingsSection> {
    static constexpr std::array cases{
        std::pair{SettingsSection::overview, std::string_view{"overview"}},
        std::pair{SettingsSection::rules, std::string_view{"rules"}},
        std::pair{SettingsSection::favoritesAndBlacklist,
                  std::string_view{"favoritesAndBlacklist"}},
        std::pair{SettingsSection::preferences, std::string_view{"preferences"}},
    };
};

// Every section in sidebar order.
constexpr std::array<SettingsSection, 4> allSettingsSections() {
    return allCases<SettingsSection>();
}

// The section's identifier: its case name.
inline std::string id(SettingsSection section) {
    return std::string(toText(section));
}

// The sidebar title in the current interface language.
std::string title(SettingsSection section);

// The symbol shown beside the title (a name of the shared symbol catalogue).
std::string_view symbolName(SettingsSection section);

// The section that shows the software-update card.
constexpr SettingsSection softwareUpdateSection = SettingsSection::preferences;

}  // namespace wayrune
