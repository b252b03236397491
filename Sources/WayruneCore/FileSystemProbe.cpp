#include "WayruneCore/FileSystemProbe.hpp"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wayrune {

namespace {

// A path with NUL would be cut short by the C interfaces and so ask about another file.
bool isAskable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The home directory of a password-database entry, found by `lookup`; nothing when the
// entry is missing or has no absolute home.
template <class Lookup>
std::optional<std::string> passwordHome(Lookup lookup) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
            return std::nullopt;
        }
        return withoutTrailingSlashes(found->pw_dir);
    }
}

}  // namespace

SystemFileSystemProbe::SystemFileSystemProbe(std::string volumesRoot)
    : volumesRoot_(withoutTrailingSlashes(std::move(volumesRoot))) {}

bool SystemFileSystemProbe::exists(const std::string& path) const {
    struct stat info {};
    return isAskable(path) && ::stat(path.c_str(), &info) == 0;
}

bool SystemFileSystemProbe::isDirectory(const std::string& path) const {
    struct stat info {};
    return isAskable(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SystemFileSystemProbe::isReadable(const std::string& path) const {
    return isAskable(path) && ::access(path.c_str(), R_OK) == 0;
}

std::string SystemFileSystemProbe::homeDirectory() const {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return withoutTrailingSlashes(home);
    }
    const uid_t uid = ::getuid();
    return passwordHome([uid](passwd* entry, char* buffer, std::size_t size, passwd** found) {
               return ::getpwuid_r(uid, entry, buffer, size, found);
           })
        .value_or(std::string());
}

std::optional<std::string> SystemFileSystemProbe::currentDirectory() const {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    // Linux reports a removed current directory as "(unreachable)/...": not a path.
    if (buffer[0] != '/')
        return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> SystemFileSystemProbe::homeDirectoryOfUser(
    const std::string& user) const {
    if (!isAskable(user))
        return std::nullopt;
    return passwordHome([&user](passwd* entry, char* buffer, std::size_t size, passwd** found) {
        return ::getpwnam_r(user.c_str(), entry, buffer, size, found);
    });
}

const FileSystemProbe& systemFileSystemProbe() {
    static const SystemFileSystemProbe probe;
    return probe;
}

}  // namespace wayrune
