#include "WayruneApp/Delegate/LoginItemService.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "WayruneCore/WayruneConstants.hpp"
#include "WayruneCore/WayruneError.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune {

namespace {

// One argument of an Exec line: always quoted, with the characters the desktop entry
// format reserves inside quotes escaped, then every backslash doubled once more because
// the value is itself an escaped string; "%" is doubled so it is no field code.
std::string execArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

void writeAtomically(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const auto temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        throw WayruneError::storage("Failed to write '" + file.string() +
                                    "': " + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const auto written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int failure = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw WayruneError::storage("Failed to write '" + file.string() +
                                        "': " + std::strerror(failure));
        }
        done += static_cast<std::size_t>(written);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        throw WayruneError::storage("Failed to write '" + file.string() +
                                    "': " + std::strerror(failure));
    }
}

}  // namespace

XDGAutostartLoginItem::XDGAutostartLoginItem(std::filesystem::path autostartFolder,
                                             std::filesystem::path executable)
    : folder_(std::move(autostartFolder)), executable_(std::move(executable)) {}

std::filesystem::path XDGAutostartLoginItem::autostartFolder(const Environment& environment) {
    return XDGBaseDirectories::configHome(environment) / "autostart";
}

std::string XDGAutostartLoginItem::desktopEntry(const std::filesystem::path& executable) {
    const std::string path = executable.string();
    if (path.find_first_of(std::string("\n\r\0", 3)) != std::string::npos)
        throw WayruneError::invalidInput("The program's path cannot be written to a login item");
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Wayrune\n"
           "Comment=Remembers the folders of Open and Save dialogs\n"
           "Exec=" +
           execArgument(path) +
           "\n"
           "Icon=com.wayrune.app\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::filesystem::path XDGAutostartLoginItem::entryFile() const {
    return folder_ / (std::string(WayruneConstants::bundleIdentifier) + ".desktop");
}

bool XDGAutostartLoginItem::isEnabled() const {
    std::error_code error;
    return std::filesystem::is_regular_file(entryFile(), error);
}

void XDGAutostartLoginItem::registerItem() {
    writeAtomically(entryFile(), desktopEntry(executable_));
}

void XDGAutostartLoginItem::unregisterItem() {
    if (::unlink(entryFile().c_str()) != 0 && errno != ENOENT) {
        throw WayruneError::storage("Failed to remove '" + entryFile().string() +
                                    "': " + std::strerror(errno));
    }
}

}  // namespace wayrune
