#include "SettingsUI/Favicons/BrowserProfileRoots.hpp"

#include <array>

#include "WayruneCore/FileSystemProbe.hpp"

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

std::string absoluteValue(const Environment& environment, const char* name) {
    auto found = environment.find(name);
    if (found == environment.end() || found->second.empty() || found->second.front() != '/') {
        return {};
    }
    return found->second;
}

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
    std::string home = absoluteValue(environment, "HOME");
    if (home.empty()) {
        home = SystemFileSystemProbe().homeDirectory();
    }
    if (home.empty()) {
        return {};
    }
    const std::string configHome = absoluteValue(environment, "XDG_CONFIG_HOME");
    const std::filesystem::path config = configHome.empty()
                                             ? std::filesystem::path(home) / ".config"
                                             : std::filesystem::path(configHome);
    return browserProfileRoots(home, config);
}

}  // namespace wayrune
