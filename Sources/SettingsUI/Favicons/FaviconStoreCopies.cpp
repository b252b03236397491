#include "SettingsUI/Favicons/FaviconStoreCopies.hpp"

#include <stdlib.h>

#include <string>
#include <system_error>
#include <vector>

namespace wayrune {

namespace fs = std::filesystem;

FaviconStoreCopies::FaviconStoreCopies(fs::path parent) : parent_(std::move(parent)) {}

FaviconStoreCopies::~FaviconStoreCopies() {
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

bool FaviconStoreCopies::ensureFolder() {
    if (!folder_.empty()) {
        return true;
    }
    std::error_code error;
    const fs::path parent = parent_.empty() ? fs::temp_directory_path(error) : parent_;
    if (error) {
        return false;
    }
    std::string pattern = (parent / "wayrune-favicons-XXXXXX").string();
    // mkdtemp makes the folder readable by us alone.
    if (mkdtemp(pattern.data()) == nullptr) {
        return false;
    }
    folder_ = pattern;
    return true;
}

std::vector<FaviconStore> FaviconStoreCopies::refresh(const std::vector<FaviconStore>& stores) {
    std::vector<FaviconStore> copies;
    if (!ensureFolder()) {
        return copies;
    }
    std::error_code error;
    std::vector<fs::path> previous;
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
        previous.push_back(entry->path());
    }
    for (const fs::path& old : previous) {
        std::error_code ignored;
        fs::remove_all(old, ignored);
    }
    error.clear();
    for (std::size_t i = 0; i < stores.size(); ++i) {
        const fs::path target = folder_ / std::to_string(i) / stores[i].file.filename();
        fs::create_directory(target.parent_path(), error);
        if (error || !fs::copy_file(stores[i].file, target, error) || error) {
            continue;
        }
        for (const char* suffix : companionSuffixes) {
            fs::path companion = stores[i].file;
            companion += suffix;
            fs::path copied = target;
            copied += suffix;
            std::error_code missing;
            if (fs::is_regular_file(companion, missing)) {
                fs::copy_file(companion, copied, missing);
            }
        }
        copies.push_back({stores[i].family, target});
    }
    return copies;
}

}  // namespace wayrune
