#pragma once

#include <filesystem>
#include <vector>

#include "SettingsUI/Favicons/FaviconStoreDiscovery.hpp"

namespace wayrune {

// Private copies of browsers' favicon databases, which the reader queries in place of the
// originals. A running browser holds its database locked, so the original cannot be read
// when a user looks; and opening a browser's write-ahead-logged database, even read-only,
// leaves files in the profile. Copying reads the files and writes nothing next to them.
//
// The copies live in one folder of our own (mode 0700) below the system's temporary
// folder, made on the first refresh and removed with the object; without a temporary
// folder there are no copies (and no icons). Never throws. Used from one thread.
class FaviconStoreCopies {
public:
    // Files copied along with a database: its write-ahead log and its rollback journal,
    // which hold what the browser wrote last.
    static constexpr const char* companionSuffixes[] = {"-wal", "-journal"};

    // `parent` empty: the system's temporary folder, looked up at the first refresh.
    explicit FaviconStoreCopies(std::filesystem::path parent = {});
    ~FaviconStoreCopies();
    FaviconStoreCopies(const FaviconStoreCopies&) = delete;
    FaviconStoreCopies& operator=(const FaviconStoreCopies&) = delete;

    // Drops the previous copies and copies each of `stores` afresh, in order: the stores
    // to read, pointing into the private folder. A store that cannot be copied is left out.
    std::vector<FaviconStore> refresh(const std::vector<FaviconStore>& stores);

    // The private folder; empty before the first refresh or when it could not be made.
    const std::filesystem::path& folder() const { return folder_; }

private:
    bool ensureFolder();

    std::filesystem::path parent_;
    std::filesystem::path folder_;
};

}  // namespace wayrune
