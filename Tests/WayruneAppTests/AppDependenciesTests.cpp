#include "WayruneApp/Container/AppDependencies.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Host/SystemWorkspace.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/Core/TempFolder.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune::test {
namespace {

struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AppDependenciesTest : public ::testing::Test {
protected:
    AppDependenciesTest() {
        factory.openMemoryEngine = [this](const std::string& url) {
            ++opened;
            if (refuseAll)
                throw WayruneError::storage("no database today");
            return std::shared_ptr<MemoryEngineProtocol>(std::make_shared<SQLiteMemoryEngine>(
                loop, url, MemoryStore::Dependencies{clock, uuids}));
        };
        factory.applicationSupportDirectory = [this] { return folder / "data" / "Wayrune"; };
        factory.environment = {{"XDG_RUNTIME_DIR", (folder / "run").string()},
                               {"TMPDIR", (folder / "tmp").string()}};
        factory.newUUID = [this] { return uuids.next(); };
        factory.log = [this](const std::string& line) { logged.push_back(line); };
        factory.fatal = [](const std::string& message) { throw FatalStop(message); };
    }

    // Puts a regular file where the data folder should be.
    void blockDataFolder() {
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / "data" / "Wayrune") << "not a folder";
    }

    static unsigned mode(const std::filesystem::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    VirtualLoop loop;
    VirtualClock clock;
    SequentialUuidGenerator uuids;
    TempFolder folder;
    ServiceFactory factory;
    std::vector<std::string> logged;
    int opened = 0;
    bool refuseAll = false;
};

TEST_F(AppDependenciesTest, OpensTheRealDatabaseWhenItCan) {
    const auto result = AppDependencies::makeMemoryEngineResult(factory);
    ASSERT_NE(result.engine, nullptr);
    EXPECT_FALSE(result.reason.has_value());
    EXPECT_FALSE(result.degradedFolder.has_value());
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Wayrune" / "memory.sqlite"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(AppDependenciesTest, UnusableDataFolderEntersSafeModeInAPrivateFolder) {
    blockDataFolder();
    const auto result = AppDependencies::makeMemoryEngineResult(factory);
    ASSERT_NE(result.engine, nullptr);
    ASSERT_TRUE(result.reason.has_value());
    EXPECT_NE(result.reason->find("storage: "), std::string::npos);
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged[0], "Wayrune: failed to open memory database (" + *result.reason +
                             "); entering degraded safe mode with temporary database");
    ASSERT_TRUE(result.degradedFolder.has_value());
    EXPECT_EQ(result.degradedFolder->parent_path(), folder / "run");
    EXPECT_TRUE(result.degradedFolder->filename().string().starts_with("Wayrune-degraded-"));
    EXPECT_EQ(mode(*result.degradedFolder), 0700U);
    EXPECT_TRUE(std::filesystem::exists(*result.degradedFolder / "memory.sqlite"));

    // Every launch in safe mode gets a folder of its own.
    const auto second = AppDependencies::makeMemoryEngineResult(factory);
    EXPECT_NE(second.degradedFolder, result.degradedFolder);
}

TEST_F(AppDependenciesTest, SafeModeFolderFallsBackToTmpdirThenTmp) {
    blockDataFolder();
    factory.environment = {{"XDG_RUNTIME_DIR", "relative/run"},
                           {"TMPDIR", (folder / "tmp").string()}};
    EXPECT_EQ(AppDependencies::makeMemoryEngineResult(factory).degradedFolder->parent_path(),
              folder / "tmp");
    factory.environment = {};
    const auto result = AppDependencies::makeMemoryEngineResult(factory);
    EXPECT_EQ(result.degradedFolder->parent_path(), std::filesystem::path("/tmp"));
    std::filesystem::remove_all(*result.degradedFolder);
}

TEST_F(AppDependenciesTest, NoDatabaseAtAllStopsThroughTheFatalPath) {
    refuseAll = true;
    try {
        AppDependencies::makeMemoryEngineResult(factory);
        FAIL() << "expected the fatal path";
    } catch (const FatalStop& stop) {
        EXPECT_EQ(std::string(stop.what()),
                  "Wayrune: cannot open any SQLite database: storage: no database today");
    }
    EXPECT_EQ(opened, 2);
}

TEST_F(AppDependenciesTest, UncreatableSafeModeFolderStopsThroughTheFatalPath) {
    blockDataFolder();
    std::ofstream(folder / "run") << "a file where the runtime folder should be";
    EXPECT_THROW(AppDependencies::makeMemoryEngineResult(factory), FatalStop);
}

TEST_F(AppDependenciesTest, ContainerCarriesTheSafeModeAndAppliesTheTypingGuard) {
    blockDataFolder();
    const auto dependencies = AppDependencies::makeDefault(loop, factory);
    EXPECT_TRUE(dependencies.isStorageDegraded);
    EXPECT_TRUE(dependencies.storageDegradedReason.has_value());
    // A production build always has its built-in feed.
    EXPECT_TRUE(dependencies.hasUpdateFeedConfigured);
    EXPECT_NE(dependencies.updateService, nullptr);
    // The front application comes from the session's X11 display: the desktop suite
    // checks it there (these tests run without one).
    EXPECT_NE(dynamic_cast<SystemWorkspace*>(dependencies.workspace.get()), nullptr);
    EXPECT_EQ(dependencies.suggestedPathPrefix("not a web address"), std::nullopt);

    AppSettings settings;
    settings.typingGuardInterval = 1.5;
    dependencies.applyRuntimeSettings(settings);
    EXPECT_EQ(dynamic_cast<AXPanelBridge&>(*dependencies.panelBridge).typingGuardInterval(), 1.5);
}

}  // namespace
}  // namespace wayrune::test
