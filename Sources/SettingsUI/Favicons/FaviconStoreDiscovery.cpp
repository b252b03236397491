#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace wayrune {

namespace {

namespace fs = std::filesystem;

bool isChromiumProfileName(const std::string& name) {
    return name == "Default" || name.starts_with("Profile ");
}

// The root's visible children, sorted by name so that discovery does not depend on the
// order in which the file system happens to list them.
std::vector<fs::path> profileFolders(const fs::path& root) {
    std::vector<fs::path> children;
    std::error_code error;
    fs::directory_iterator entries(root, error);
    if (error) {
        return children;
    }
    for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
        if (error) {
            break;
        }
        const std::string name = entry->path().filename().string();
        if (!name.empty() && name.front() != '.') {
            children.push_back(entry->path());
        }
    }
    std::sort(children.begin(), children.end());
    return children;
}

struct DatedStore {
    FaviconStore store;
    fs::file_time_type modified;
};

}  // namespace

std::vector<FaviconStore> discoverFaviconStores(const std::vector<BrowserProfileRoot>& roots) {
    std::vector<DatedStore> found;
    for (const BrowserProfileRoot& root : roots) {
        for (const fs::path& profile : profileFolders(root.folder)) {
            const bool chromium = root.family == BrowserFamily::chromium;
            if (chromium && !isChromiumProfileName(profile.filename().string())) {
                continue;
            }
            fs::path file = profile / (chromium ? "Favicons" : "favicons.sqlite");
            std::error_code error;
            if (!fs::is_regular_file(fs::status(file, error)) || error) {
                continue;
            }
            fs::file_time_type modified = fs::last_write_time(file, error);
            if (error) {
                modified = fs::file_time_type::min();
            }
            found.push_back({{root.family, std::move(file)}, modified});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const DatedStore& a, const DatedStore& b) {
        return a.modified > b.modified;
    });
    std::vector<FaviconStore> stores;
    stores.reserve(found.size());
    for (DatedStore& dated : found) {
        stores.push_back(std::move(dated.store));
    }
    return stores;
}

}  // namespace wayrune
