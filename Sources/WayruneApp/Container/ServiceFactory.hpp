#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/ProcessEnvironment.hpp"
#include "WayruneCore/Protocols/FloatingHUDProtocol.hpp"
#include "WayruneCore/Protocols/MemoryEngineProtocol.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// What building the container asks of the system, so tests can make any step fail and
// watch the ending of the process without it ending.
struct ServiceFactory {
    // Opens (creating when missing) the memory database at a file URL. Throws when it
    // cannot be opened.
    std::function<std::shared_ptr<MemoryEngineProtocol>(const std::string& databaseURL)>
        openMemoryEngine;
    // The floating bar; the application's toolkit layer supplies it. When empty the
    // container has no bar.
    std::function<std::shared_ptr<FloatingHUDProtocol>()> makeFloatingHUD;
    // The application's own accessible objects, read in-process on the main thread, for
    // the dialog bridge's driver (the bus cannot be asked about oneself); the toolkit
    // layer supplies it. When empty the bridge never sees the program's own dialogs.
    std::function<std::unique_ptr<AtspiSource>()> makeSelfAccessibility;
    // The folder that holds "memory.sqlite".
    std::function<std::filesystem::path()> applicationSupportDirectory;
    // The user-defaults store the settings and the permission manager share.
    std::shared_ptr<KeyValueStore> userDefaults;
    // The process environment: chooses the temporary folder of the safe mode.
    Environment environment;
    // A new identifier for the safe mode's folder.
    std::function<Uuid()> newUUID;
    // The process's plain log (standard error and the system log).
    std::function<void(const std::string&)> log;
    // Ends the process after reporting `message`. Must not return; a test's version
    // throws instead.
    std::function<void(const std::string& message)> fatal;

    // The real system: the SQLite engine on `loop`, the build's data folder, the
    // user-defaults file, the process's environment, random identifiers, the plain log,
    // and an ending of the process with a failure status. No floating bar.
    static ServiceFactory system(MainLoop& loop);
};

}  // namespace wayrune
