#include "SettingsUI/Favicons/BrowserProfileRoots.hpp"

#include <array>

#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/XDGBaseDirectories.hpp"

namespace wayrune {

namespace {

enum class Base { configHome, home };

struct RootEntry {
    BrowserFamily family;
    Base base;
    const char* relativePath;
};

// Every browser profile folder the favicon reader looks in, in the order they are tried
// when two stores are equally fresh. Add a browser here and nowhere else.
constexpr std::array rootTable{
    RootEntry{BrowserFamily::chromium, Base::configHome, "google-chrome"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "google-chrome-beta"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "google-chrome-unstable"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "chromium"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "microsoft-edge"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "BraveSoftware/Brave-Browser"},
    RootEntry{BrowserFamily::chromium, Base::configHome, "vivaldi"},
    RootEntry{BrowserFamily::firefox, Base::configHome, "mozilla/firefox"},
    RootEntry{BrowserFamily::firefox, Base::home, ".mozilla/firefox"},
    RootEntry{BrowserFamily::firefox, Base::configHome, "zen"},
    RootEntry{BrowserFamily::firefox, Base::home, ".zen"},
};

}  // namespace

std::vector<BrowserProfileRoot> browserProfileRoots(const std::filesystem::path& home,
                                                    const std::filesystem::path& configHome) {
    std::vector<BrowserProfileRoot> roots;
    roots.reserve(rootTable.size());
    for (const RootEntry& entry : rootTable) {
        const std::filesystem::path& base = entry.base == Base::home ? home : configHome;
        roots.push_back({entry.family, base / entry.relativePath});
    }
    return roots;
}

std::vector<BrowserProfileRoot> browserProfileRoots(const Environment& environment) {
    return browserProfileRoots(XDGBaseDirectories::home(environment),
                               XDGBaseDirectories::configHome(environment));
}

}  // namespace wayrune
