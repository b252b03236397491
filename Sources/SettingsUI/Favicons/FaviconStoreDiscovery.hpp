#pragma once

#include <filesystem>
#include <vector>

#include "SettingsUI/Favicons/BrowserProfileRoots.hpp"

namespace wayrune {

// A browser's favicon database found on disk.
struct FaviconStore {
    BrowserFamily family = BrowserFamily::chromium;
    std::filesystem::path file;

    bool operator==(const FaviconStore&) const = default;
};

// The favicon databases in the profile folders below `roots`, most recently modified
// first; equally recent ones keep the order of `roots`, then of their profile folders by
// name. A Chromium-family profile counts when its folder is named "Default" or begins
// with "Profile " (so "Guest Profile" and "System Profile" do not); every non-hidden
// child of a Firefox-family root counts. A profile's database must be a regular file.
// Roots or files that cannot be read are skipped silently; never throws.
std::vector<FaviconStore> discoverFaviconStores(const std::vector<BrowserProfileRoot>& roots);

}  // namespace wayrune
