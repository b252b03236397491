#include "MemoryEngine/MemoryStore.hpp"

#include "MemoryEngine/SchemaMigrator.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

MemoryStore::MemoryStore(const std::string& databaseURL, Dependencies dependencies)
    : databaseURL_(databaseURL),
      clock_(dependencies.clock),
      uuids_(dependencies.uuids),
      probe_(dependencies.probe),
      db_(std::make_shared<SQLiteDatabase>(databaseURL, std::move(dependencies.log))) {
    // A failure here destroys the half-built store, which closes the connection.
    SchemaMigrator::migrate(*db_, clock_);
}

bool MemoryStore::isUsableFolder(std::string_view folder) const {
    return !PathUtilities::isOnUnmountedVolume(folder, probe_) &&
           PathUtilities::isDirectoryAvailable(folder, probe_);
}

}  // namespace wayrune
