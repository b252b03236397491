#include "MemoryEngine/MemoryEngineModule.hpp"

#include <sqlite3.h>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

std::string MemoryEngineModule::sqliteVersion() {
    return sqlite3_libversion();
}

std::string MemoryEngineModule::defaultDatabaseURL() {
    return SQLiteDatabase::fileURL(WayruneConstants::applicationSupportDirectory() /
                                   "memory.sqlite");
}

}  // namespace wayrune
