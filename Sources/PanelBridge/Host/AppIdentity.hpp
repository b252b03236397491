#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayrune {

// What the desktop tells about one application's process and windows.
struct AppFacts {
    std::string gtkApplicationID;  // _GTK_APPLICATION_ID of one of its windows
    std::string flatpakID;         // the Flatpak application, if it runs in one
    std::string windowInstance;    // WM_CLASS instance and class
    std::string windowClass;
    std::string executablePath;  // /proc/<pid>/exe
};

// The identity of applications on this desktop. Desktop-file ids (without ".desktop")
// stand for bundle identifiers: "firefox-esr", "org.telegram.desktop", "org.xfce.mousepad".
class AppIdentity {
public:
    // Reads the ".desktop" files of `applicationFolders` (earlier folders win).
    explicit AppIdentity(std::vector<std::string> applicationFolders = defaultFolders());
    // "$XDG_DATA_HOME/applications", then each of "$XDG_DATA_DIRS" + "/applications".
    static std::vector<std::string> defaultFolders();

    // The first that applies: the GTK application id, the Flatpak id, the desktop file
    // whose StartupWMClass is the window's class or instance, the desktop file named as
    // the class or instance (letter case aside), the desktop file whose Exec program is
    // the executable; nothing otherwise.
    std::optional<std::string> bundleID(const AppFacts& facts) const;
    // Whether a GTK or Flatpak application id is well formed: at most 255 ASCII letters,
    // digits, "_" and "-" in two or more elements joined by dots. Any client sets the
    // window property it comes from, and a bundle identifier scopes rules.
    static bool isApplicationID(std::string_view id);
    // The desktop file's Name for an id; nothing when there is no such file.
    std::optional<std::string> displayName(const std::string& bundleID) const;
    // The Flatpak application a process runs in, from "<procRoot>/<pid>/root/.flatpak-info".
    static std::string flatpakID(const std::string& procRoot, std::int32_t pid);

    struct Entry {
        std::string id;
        std::string name;
        std::string program;  // the Exec program, resolved to a path where it can be
        std::string startupWMClass;
    };
    const std::vector<Entry>& entries() const { return list; }

private:
    std::vector<Entry> list;
};

}  // namespace wayrune
