#include "WayruneCore/UpdateCheckResult.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

TEST(UpdateCheckResult, JSONLeavesOutAbsentLinksAndNeedsTheFourOthers) {
    const UpdateCheckResult bare{.currentVersion = "1.0.0",
                                 .latestVersion = "1.1.0",
                                 .isUpdateAvailable = true,
                                 .checkedAt = 1'700'000'000.5};
    const json document = bare;
    EXPECT_EQ(document, json::parse(R"({"currentVersion":"1.0.0","latestVersion":"1.1.0",
        "isUpdateAvailable":true,"checkedAt":1700000000.5})"));
    EXPECT_EQ(document.get<UpdateCheckResult>(), bare);
    for (const char* key : {"currentVersion", "latestVersion", "isUpdateAvailable", "checkedAt"}) {
        EXPECT_TRUE(failsToDecode<UpdateCheckResult>(without(document, key), key));
    }
    EXPECT_TRUE(failsToDecode<UpdateCheckResult>(with(document, "isUpdateAvailable", 1),
                                                 "isUpdateAvailable"));

    auto full = bare;
    full.downloadURL = "https://wayrune.app/download/Wayrune-1.1.0.dmg";
    full.releaseNotesURL = "https://wayrune.app/changelog/";
    full.minimumSystemVersion = "13.0";
    full.sha256 = std::string(64, 'f');
    EXPECT_EQ(json(full).get<UpdateCheckResult>(), full);
    EXPECT_NE(std::hash<UpdateCheckResult>{}(full), std::hash<UpdateCheckResult>{}(bare));
    // Null reads as absent; unknown keys are ignored.
    EXPECT_EQ(with(with(document, "sha256", nullptr), "channel", "beta").get<UpdateCheckResult>(),
              bare);
}

}  // namespace
}  // namespace wayrune
