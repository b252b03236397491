#include "WayruneCore/MemoryRule.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

MemoryRule rule() {
    return {SequentialUuidGenerator::uuidNumber(7),
            ContextKey::domain("example.com"),
            PanelActionType::save,
            "/Users/me/Downloads",
            true,
            3,
            1'700'000'000.125,
            1'700'000'500.5,
            std::nullopt};
}

TEST(MemoryRule, JSONLeavesOutAnAbsentNoteAndRoundTrips) {
    const json document = rule();
    EXPECT_FALSE(document.contains("note"));
    EXPECT_EQ(document.at("contextKey").at("sourceType"), "domain");
    EXPECT_EQ(document.get<MemoryRule>(), rule());

    auto noted = rule();
    noted.note = "";
    EXPECT_EQ(json(noted).at("note"), "");
    EXPECT_EQ(json(noted).get<MemoryRule>(), noted);
    EXPECT_EQ(with(document, "note", nullptr).get<MemoryRule>().note, std::nullopt);
}

TEST(MemoryRule, DecodingIsStrict) {
    const json document = rule();
    for (const char* key : {"id", "contextKey", "action", "folderPath", "isPinned", "hitCount",
                            "createdAt", "lastUsedAt"}) {
        EXPECT_TRUE(failsToDecode<MemoryRule>(without(document, key), key));
    }
    EXPECT_TRUE(failsToDecode<MemoryRule>(with(document, "action", "Open"), "action"));
    EXPECT_TRUE(failsToDecode<MemoryRule>(with(document, "hitCount", 2.5), "hitCount"));
    EXPECT_TRUE(failsToDecode<MemoryRule>(with(document, "isPinned", 1), "isPinned"));
    EXPECT_TRUE(failsToDecode<MemoryRule>(with(document, "note", 5), "note"));

    // Only kinds are checked: odd values are taken as they come.
    auto odd = with(document, "hitCount", -4);
    odd["folderPath"] = "relative/path";
    odd["action"] = "unknown";
    odd["id"] = "00000000-0000-4000-8000-00000000000a";
    const auto decoded = odd.get<MemoryRule>();
    EXPECT_EQ(decoded.hitCount, -4);
    EXPECT_EQ(decoded.folderPath, "relative/path");
    EXPECT_EQ(decoded.id, SequentialUuidGenerator::uuidNumber(10));
}

TEST(MemoryRule, EqualityAndHashCoverEveryField) {
    const auto base = rule();
    EXPECT_EQ(std::hash<MemoryRule>{}(base), std::hash<MemoryRule>{}(rule()));
    auto other = base;
    other.lastUsedAt += 0.001;
    EXPECT_NE(base, other);
    other = base;
    other.contextKey.category = AppCategory::other;
    EXPECT_NE(base, other);
    other = base;
    other.note = "n";
    EXPECT_NE(base, other);
}

}  // namespace
}  // namespace wayrune
