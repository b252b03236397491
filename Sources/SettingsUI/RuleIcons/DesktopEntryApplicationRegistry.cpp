#include "SettingsUI/RuleIcons/DesktopEntryApplicationRegistry.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/DesktopEntryFile.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune {

namespace {

namespace fs = std::filesystem;

bool isDesktopFileID(const std::string& id) {
    if (id.empty() || id == "." || id == ".." || id.size() > 255) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

std::optional<std::string> localisedName(const std::map<std::string, std::string>& keys) {
    std::vector<const char*> candidates;
    if (WayruneL10n::shared().isChinese()) {
        candidates = {"Name[zh_CN]", "Name[zh_Hans]", "Name[zh]"};
    }
    candidates.push_back("Name");
    for (const char* key : candidates) {
        if (auto found = keys.find(key); found != keys.end() && !found->second.empty()) {
            return found->second;
        }
    }
    return std::nullopt;
}

}  // namespace

DesktopEntryApplicationRegistry::DesktopEntryApplicationRegistry(
    std::vector<std::filesystem::path> dataFolders)
    : dataFolders_(std::move(dataFolders)) {}

std::vector<std::filesystem::path> DesktopEntryApplicationRegistry::dataFolders(
    const Environment& environment) {
    return XDGBaseDirectories::dataSearchPath(environment);
}

std::optional<InstalledApplication> DesktopEntryApplicationRegistry::application(
    const std::string& bundleID) const {
    if (!isDesktopFileID(bundleID)) {
        return std::nullopt;
    }
    for (const fs::path& folder : dataFolders_) {
        const fs::path file = folder / "applications" / (bundleID + ".desktop");
        const auto keys = DesktopEntryFile::read(file).value_or(DesktopEntryFile::Keys{});
        if (keys.empty()) {
            continue;
        }
        if (auto hidden = keys.find("Hidden"); hidden != keys.end() && hidden->second == "true") {
            return std::nullopt;
        }
        InstalledApplication found;
        found.name = localisedName(keys);
        if (auto icon = keys.find("Icon"); icon != keys.end()) {
            found.icon = icon->second;
        }
        return found;
    }
    return std::nullopt;
}

}  // namespace wayrune
