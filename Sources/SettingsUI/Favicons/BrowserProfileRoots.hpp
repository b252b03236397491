#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "WayruneCore/ProcessEnvironment.hpp"

namespace wayrune {

// The two layouts of browser favicon stores: the Chromium family keeps a file "Favicons"
// in each profile folder ("Default", "Profile 1", ...); the Firefox family keeps
// "favicons.sqlite" in each profile folder.
enum class BrowserFamily { chromium, firefox };

// A folder whose direct children are a browser's profile folders.
struct BrowserProfileRoot {
    BrowserFamily family = BrowserFamily::chromium;
    std::filesystem::path folder;

    bool operator==(const BrowserProfileRoot&) const = default;
};

// Where the browsers installed for this user keep their profiles on Linux, Chromium family
// first, in a fixed order: the roots of the Chromium family under `configHome`
// (google-chrome, google-chrome-beta, google-chrome-unstable, chromium, microsoft-edge,
// BraveSoftware/Brave-Browser, vivaldi), then the Firefox family: Firefox under
// `configHome`/mozilla/firefox (where current releases keep new profiles) and the older
// `home`/.mozilla/firefox, then Zen under `configHome`/zen and `home`/.zen.
std::vector<BrowserProfileRoot> browserProfileRoots(const std::filesystem::path& home,
                                                    const std::filesystem::path& configHome);

// The same for a process environment: `configHome` is $XDG_CONFIG_HOME when it is an
// absolute path, else `home`/.config; `home` is $HOME when absolute, else the account's
// home folder. No roots when no home folder is known.
std::vector<BrowserProfileRoot> browserProfileRoots(const Environment& environment);

}  // namespace wayrune
