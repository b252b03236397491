#include "WayruneCore/FavoriteFolder.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

const Uuid id = SequentialUuidGenerator::uuidNumber(1);

TEST(FavoriteFolder, DisplayNameDefaultsToThePathsShortName) {
    const FakeFileSystemProbe probe;  // home is /Users/me
    EXPECT_EQ(FavoriteFolder(id, "/Volumes/Archive/2024/", std::nullopt, 0, 0, probe).displayName,
              "2024");
    EXPECT_EQ(FavoriteFolder(id, "/Users/me", std::nullopt, 0, 0, probe).displayName, "~");
    const FavoriteFolder named(id, "/Volumes/Archive/2024/", "Archive", 0, 0, probe);
    EXPECT_EQ(named.displayName, "Archive");
    EXPECT_EQ(named.path, "/Volumes/Archive/2024/");
}

TEST(FavoriteFolder, JSONRoundTripsAndNeedsEveryKey) {
    const FavoriteFolder favorite(id, "/Users/me/Work", "Work", -3, 1'700'000'000.5);
    const json document = favorite;
    EXPECT_EQ(document.get<FavoriteFolder>(), favorite);
    for (const char* key : {"id", "path", "displayName", "sortOrder", "createdAt"}) {
        EXPECT_TRUE(failsToDecode<FavoriteFolder>(without(document, key), key));
    }
}

}  // namespace
}  // namespace wayrune
