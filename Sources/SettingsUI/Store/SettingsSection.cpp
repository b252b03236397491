#include "SettingsUI/Store/SettingsSection.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

std::string title(SettingsSection section) {
    switch (section) {
        case SettingsSection::overview:
            return L10n("Overview & Permissions", "概览与权限");
        case SettingsSection::rules:
            return L10n("Path Rules", "路径记忆规则");
        case SettingsSection::favoritesAndBlacklist:
            return L10n("Favorites & Blacklist", "收藏夹与黑名单");
        case SettingsSection::preferences:
            return L10n("Preferences & IM", "偏好与 IM 识别");
    }
    return {};
}

std::string_view symbolName(SettingsSection section) {
    switch (section) {
        case SettingsSection::overview:
            return "checkmark.shield";
        case SettingsSection::rules:
            return "folder.badge.gearshape";
        case SettingsSection::favoritesAndBlacklist:
            return "star.leadinghalf.filled";
        case SettingsSection::preferences:
            return "slider.horizontal.3";
    }
    return {};
}

}  // namespace wayrune
