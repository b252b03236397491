#include "WayruneCore/XDGBaseDirectories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace wayrune::XDGBaseDirectories {

namespace {

std::optional<std::filesystem::path> absolute(const Environment& environment, const char* name) {
    const auto found = environment.find(name);
    if (found == environment.end() || found->second.empty() || found->second.front() != '/')
        return std::nullopt;
    return std::filesystem::path(found->second);
}

std::filesystem::path accountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "/";
}

}  // namespace

std::filesystem::path home(const Environment& environment) {
    return absolute(environment, "HOME").value_or(accountHome());
}

std::filesystem::path configHome(const Environment& environment) {
    return absolute(environment, "XDG_CONFIG_HOME").value_or(home(environment) / ".config");
}

std::filesystem::path dataHome(const Environment& environment) {
    return absolute(environment, "XDG_DATA_HOME").value_or(home(environment) / ".local" / "share");
}

std::vector<std::filesystem::path> dataDirs(const Environment& environment) {
    std::vector<std::filesystem::path> folders;
    if (const auto found = environment.find("XDG_DATA_DIRS"); found != environment.end()) {
        std::stringstream list(found->second);
        std::string folder;
        while (std::getline(list, folder, ':')) {
            if (!folder.empty() && folder.front() == '/')
                folders.emplace_back(folder);
        }
    }
    if (folders.empty())
        folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

std::vector<std::filesystem::path> dataSearchPath(const Environment& environment) {
    std::vector<std::filesystem::path> folders{dataHome(environment)};
    for (auto& folder : dataDirs(environment))
        folders.push_back(std::move(folder));
    return folders;
}

std::optional<std::filesystem::path> runtimeDir(const Environment& environment) {
    return absolute(environment, "XDG_RUNTIME_DIR");
}

}  // namespace wayrune::XDGBaseDirectories
