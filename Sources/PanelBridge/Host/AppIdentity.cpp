#include "PanelBridge/Host/AppIdentity.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

#include "WayruneCore/DesktopEntryFile.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune {

namespace {

namespace fs = std::filesystem;

std::string canonical(const std::string& path) {
    std::error_code error;
    const auto resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
}

// The program of an Exec line: its first word, without quotes, after any "env A=B".
std::string execProgram(const std::string& exec) {
    std::istringstream words(exec);
    std::string word;
    while (words >> word) {
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
            word = word.substr(1, word.size() - 2);
        if (word == "env" || word.find('=') != std::string::npos)
            continue;
        break;
    }
    if (word.empty() || word.find('/') != std::string::npos)
        return word.empty() ? word : canonical(word);
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        const auto candidate = fs::path(folder) / word;
        if (!folder.empty() && fs::exists(candidate, error))
            return canonical(candidate.string());
    }
    return word;
}

bool equalIgnoringASCIICase(std::string_view a, std::string_view b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<AppIdentity::Entry> readEntry(const fs::path& file, std::string id) {
    const auto keys = DesktopEntryFile::read(file);
    if (!keys)
        return std::nullopt;
    const auto value = [&](const char* key) {
        const auto found = keys->find(key);
        return found == keys->end() ? std::string() : found->second;
    };
    if (value("Hidden") == "true")
        return std::nullopt;
    AppIdentity::Entry entry;
    entry.id = std::move(id);
    entry.name = value("Name");
    entry.program = execProgram(value("Exec"));
    entry.startupWMClass = value("StartupWMClass");
    // A launcher that starts a shell or an interpreter says nothing about the program.
    static const std::set<std::string> launchers{"sh",     "bash", "dash",    "env", "python3",
                                                 "python", "perl", "flatpak", "java"};
    if (launchers.contains(fs::path(entry.program).filename().string()))
        entry.program.clear();
    return entry;
}

}  // namespace

std::vector<std::string> AppIdentity::defaultFolders() {
    std::vector<std::string> folders;
    for (const auto& folder : XDGBaseDirectories::dataSearchPath(currentProcessEnvironment()))
        folders.push_back((folder / "applications").string());
    return folders;
}

AppIdentity::AppIdentity(std::vector<std::string> folders) {
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error) || it->path().extension() != ".desktop")
                continue;
            // Desktop-file ids of nested folders join the folder names with "-".
            auto relative = fs::relative(it->path(), folder, error).string();
            std::replace(relative.begin(), relative.end(), '/', '-');
            auto id = relative.substr(0, relative.size() - std::string(".desktop").size());
            if (!seen.insert(id).second)
                continue;
            if (auto entry = readEntry(it->path(), std::move(id)))
                list.push_back(std::move(*entry));
        }
    }
}

bool AppIdentity::isApplicationID(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '.' || id.back() == '.' ||
        id.find('.') == std::string_view::npos || id.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

std::optional<std::string> AppIdentity::bundleID(const AppFacts& facts) const {
    if (isApplicationID(facts.gtkApplicationID))
        return facts.gtkApplicationID;
    if (isApplicationID(facts.flatpakID))
        return facts.flatpakID;
    for (const auto* wanted : {&facts.windowClass, &facts.windowInstance}) {
        if (wanted->empty())
            continue;
        for (const auto& entry : list) {
            if (!entry.startupWMClass.empty() && entry.startupWMClass == *wanted)
                return entry.id;
        }
    }
    // As desktop shells do: the class names the desktop file, its first letter raised.
    // Chromium-family browsers rely on it, since a profile of their own puts the profile
    // folder into the instance ("chromium (/home/u/p)", class "Chromium").
    for (const auto* wanted : {&facts.windowClass, &facts.windowInstance}) {
        if (wanted->empty())
            continue;
        for (const auto& entry : list) {
            if (equalIgnoringASCIICase(entry.id, *wanted))
                return entry.id;
        }
    }
    if (!facts.executablePath.empty()) {
        const auto executable = canonical(facts.executablePath);
        for (const auto& entry : list) {
            if (!entry.program.empty() && entry.program == executable)
                return entry.id;
        }
    }
    return std::nullopt;
}

std::optional<std::string> AppIdentity::displayName(const std::string& bundleID) const {
    for (const auto& entry : list) {
        if (entry.id == bundleID && !entry.name.empty())
            return entry.name;
    }
    return std::nullopt;
}

std::string AppIdentity::flatpakID(const std::string& procRoot, std::int32_t pid) {
    std::ifstream info(procRoot + "/" + std::to_string(pid) + "/root/.flatpak-info");
    std::string line;
    bool inApplication = false;
    while (std::getline(info, line)) {
        if (!line.empty() && line.front() == '[') {
            inApplication = line == "[Application]";
            continue;
        }
        if (inApplication && line.starts_with("name="))
            return line.substr(5);
    }
    return {};
}

}  // namespace wayrune
