#include "WayruneApp/Container/ServiceFactory.hpp"

#include <cstdlib>

#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "WayruneApp/Logging/AppLog.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

ServiceFactory ServiceFactory::system(MainLoop& loop) {
    // The store keeps references to its clock and identifier source; these live as long
    // as the process.
    static const SystemWallClock clock;
    static SystemUuidGenerator uuids;

    ServiceFactory factory;
    factory.openMemoryEngine = [&loop](const std::string& databaseURL) {
        return std::shared_ptr<MemoryEngineProtocol>(std::make_shared<SQLiteMemoryEngine>(
            loop, databaseURL, MemoryStore::Dependencies{clock, uuids}));
    };
    factory.applicationSupportDirectory = [] {
        return WayruneConstants::applicationSupportDirectory();
    };
    factory.environment = currentProcessEnvironment();
    factory.userDefaults =
        std::make_shared<JsonFileKeyValueStore>(JsonFileKeyValueStore::defaultPath(
            factory.environment, WayruneConstants::bundleIdentifier));
    factory.newUUID = [] { return uuids.next(); };
    factory.log = [](const std::string& line) { AppLog::plain(line); };
    factory.fatal = [](const std::string& message) {
        AppLog::plain(message);
        std::_Exit(EXIT_FAILURE);
    };
    return factory;
}

}  // namespace wayrune
