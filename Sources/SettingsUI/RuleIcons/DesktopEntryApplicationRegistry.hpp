#pragma once

#include <filesystem>
#include <vector>

#include "SettingsUI/RuleIcons/ApplicationRegistry.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

// The applications of the freedesktop menu: "<bundle id>.desktop" in the "applications"
// folder of each XDG data folder, the user's first. The first entry found decides, as on
// the desktop itself; one marked Hidden counts as uninstalled. Its Name (the Chinese
// translation while the interface speaks Chinese and the entry has one) and its Icon are
// what the rules page shows.
class DesktopEntryApplicationRegistry final : public ApplicationRegistry {
public:
    explicit DesktopEntryApplicationRegistry(std::vector<std::filesystem::path> dataFolders);

    // $XDG_DATA_HOME (when absolute, else $HOME/.local/share) followed by the absolute
    // folders of $XDG_DATA_DIRS (when it has none, /usr/local/share and /usr/share).
    static std::vector<std::filesystem::path> dataFolders(const Environment& environment);

    // Identifiers that are not a plain file name (empty, ".", "..", holding "/" or
    // characters outside letters, digits, ".", "_" and "-") name no application.
    std::optional<InstalledApplication> application(const std::string& bundleID) const override;

private:
    std::vector<std::filesystem::path> dataFolders_;
};

}  // namespace wayrune
