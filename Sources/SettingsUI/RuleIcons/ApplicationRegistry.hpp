#pragma once

#include <optional>
#include <string>

namespace wayrune {

// An application installed for this user, as the desktop describes it.
struct InstalledApplication {
    // The name the desktop shows for it; nothing when its entry gives none.
    std::optional<std::string> name;
    // Its icon: an icon-theme name ("org.gnome.Nautilus") or an absolute image path;
    // empty when the entry names none.
    std::string icon;

    bool operator==(const InstalledApplication&) const = default;
};

// Finds installed applications by bundle identifier (on Linux the reverse-domain desktop
// file ID). A lookup may read the disk; it never throws.
class ApplicationRegistry {
public:
    virtual ~ApplicationRegistry() = default;

    // The application with that identifier; nothing when none is installed or the
    // identifier cannot name one.
    virtual std::optional<InstalledApplication> application(const std::string& bundleID) const = 0;
};

}  // namespace wayrune
