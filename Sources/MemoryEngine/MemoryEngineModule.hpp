#pragma once

#include <string>

namespace wayrune {

// Names the memory store module.
struct MemoryEngineModule {
    static constexpr const char* name = "MemoryEngine";
    // The linked SQLite library's version text.
    static std::string sqliteVersion();
    // The file URL of "memory.sqlite" in the application's support folder.
    static std::string defaultDatabaseURL();

    MemoryEngineModule() = delete;
};

}  // namespace wayrune
