#include "PanelBridge/Directory/PanelFileSystem.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wayrune {

namespace {

double seconds(const struct statx_timestamp& stamp) {
    return static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) / 1e9;
}

struct Account {
    std::string name, home, gecos;
};

// getpwuid_r, as these reads may run on several threads at once.
std::optional<Account> account() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return std::nullopt;
    }
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    return Account{text(found->pw_name), text(found->pw_dir), text(found->pw_gecos)};
}

}  // namespace

std::optional<FileFacts> LocalPanelFileSystem::facts(const std::string& path) const {
    if (path.empty())
        return std::nullopt;
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_MTIME | STATX_BTIME, &info) != 0) {
        return std::nullopt;
    }
    FileFacts result;
    result.isDirectory = S_ISDIR(info.stx_mode);
    result.isRegularFile = S_ISREG(info.stx_mode);
    if (info.stx_mask & STATX_MTIME)
        result.contentModificationDate = seconds(info.stx_mtime);
    if (info.stx_mask & STATX_BTIME)
        result.creationDate = seconds(info.stx_btime);
    return result;
}

std::optional<std::vector<std::string>> LocalPanelFileSystem::entries(
    const std::string& path) const {
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return std::nullopt;
        names.push_back(it->path().filename().string());
    }
    if (error)
        return std::nullopt;
    return names;
}

std::optional<std::string> LocalPanelFileSystem::displayName(const std::string& path) const {
    if (!exists(path))
        return std::nullopt;
    auto name = std::filesystem::path(path).lexically_normal().filename().string();
    if (name.empty()) {
        // A trailing separator leaves an empty file name; the folder's own name is one up.
        name = std::filesystem::path(path).lexically_normal().parent_path().filename().string();
    }
    return name.empty() ? std::string("/") : name;
}

std::string LocalPanelFileSystem::homeDirectory() const {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const auto user = account();
    return user ? user->home : "";
}

std::string LocalPanelFileSystem::userShortName() const {
    const auto user = account();
    return user ? user->name : "";
}

std::string LocalPanelFileSystem::userFullName() const {
    // The full name is the first comma-separated field of the account's comment.
    const auto user = account();
    return user ? user->gecos.substr(0, user->gecos.find(',')) : "";
}

}  // namespace wayrune
