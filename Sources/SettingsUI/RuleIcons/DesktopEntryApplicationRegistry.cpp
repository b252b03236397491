#include "SettingsUI/RuleIcons/DesktopEntryApplicationRegistry.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

namespace fs = std::filesystem;

// Desktop entries are small; anything larger is not one worth reading.
constexpr std::uintmax_t maxEntryBytes = 256 * 1024;

bool isDesktopFileID(const std::string& id) {
    if (id.empty() || id == "." || id == ".." || id.size() > 255) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

std::string absoluteValue(const Environment& environment, const char* name) {
    auto found = environment.find(name);
    if (found == environment.end() || found->second.empty() || found->second.front() != '/') {
        return {};
    }
    return found->second;
}

// A value with the escapes of the desktop-entry format undone: \s, \n, \t, \r, \\.
std::string unescaped(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            default:
                text += value[i];
                break;
        }
    }
    return text;
}

// The keys of the "[Desktop Entry]" group, values with their escapes undone.
std::map<std::string, std::string> desktopEntryKeys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::error_code error;
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > maxEntryBytes || error) {
        return keys;
    }
    std::ifstream in(file);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos) {
            continue;
        }
        std::string key = unicode::trimWhiteSpace(line.substr(0, equals));
        std::string value = unicode::trimWhiteSpace(line.substr(equals + 1));
        keys.emplace(std::move(key), unicode::toValidUTF8(unescaped(value)));
    }
    return keys;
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
    std::vector<fs::path> folders;
    if (std::string dataHome = absoluteValue(environment, "XDG_DATA_HOME"); !dataHome.empty()) {
        folders.emplace_back(dataHome);
    } else if (std::string home = absoluteValue(environment, "HOME"); !home.empty()) {
        folders.push_back(fs::path(home) / ".local/share");
    }
    std::vector<fs::path> systemFolders;
    if (auto dirs = environment.find("XDG_DATA_DIRS"); dirs != environment.end()) {
        std::stringstream list(dirs->second);
        std::string folder;
        while (std::getline(list, folder, ':')) {
            if (!folder.empty() && folder.front() == '/') {
                systemFolders.emplace_back(folder);
            }
        }
    }
    if (systemFolders.empty()) {
        systemFolders = {"/usr/local/share", "/usr/share"};
    }
    folders.insert(folders.end(), systemFolders.begin(), systemFolders.end());
    return folders;
}

std::optional<InstalledApplication> DesktopEntryApplicationRegistry::application(
    const std::string& bundleID) const {
    if (!isDesktopFileID(bundleID)) {
        return std::nullopt;
    }
    for (const fs::path& folder : dataFolders_) {
        const fs::path file = folder / "applications" / (bundleID + ".desktop");
        const auto keys = desktopEntryKeys(file);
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
