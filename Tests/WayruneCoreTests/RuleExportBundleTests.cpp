#include "WayruneCore/RuleExportBundle.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;

constexpr double march1 = 1'740'817'800;  // 2025-03-01T08:30:00Z

RuleExportBundle bundle(double fraction = 0) {
    RuleExportBundle b;
    b.exportedAt = march1 + fraction;
    b.appVersion = "1.2.0";
    b.rules = {
        {SequentialUuidGenerator::uuidNumber(1), ContextKey::domain("example.com"),
         PanelActionType::save, "/Users/me/Downloads", false, 2, march1 - 60 + fraction,
         march1 + fraction, std::nullopt},
        {SequentialUuidGenerator::uuidNumber(2), ContextKey::app("com.x", AppCategory::office),
         PanelActionType::open, "/Users/me/Documents", true, 1, march1, march1, "a note"}};
    b.favorites = {FavoriteFolder(SequentialUuidGenerator::uuidNumber(3), "/Users/me/Work", "Work",
                                  0, march1 + fraction)};
    b.blacklist = {{SequentialUuidGenerator::uuidNumber(4), BlacklistEntry::Kind::domain,
                    "bank.example", "", march1 + fraction}};
    return b;
}

TEST(RuleExportBundle, BackupIsIndentedWithSortedKeysAndISODates) {
    const auto text = bundle().toBackupJSON();
    EXPECT_EQ(text.rfind("{\n  \"appVersion\": \"1.2.0\",\n  \"blacklist\": [", 0), 0u) << text;
    std::size_t last = 0;
    for (const char* key :
         {"\"blacklist\"", "\"exportedAt\"", "\"favorites\"", "\"rules\"", "\"schemaVersion\""}) {
        const auto at = text.find(std::string("\n  ") + key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_NE(text.find("\"exportedAt\": \"2025-03-01T08:30:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"createdAt\": \"2025-03-01T08:29:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"schemaVersion\": 1"), std::string::npos);

    const auto document = json::parse(text);
    EXPECT_FALSE(document.at("rules")[0].contains("note"));
    EXPECT_EQ(document.at("rules")[1].at("note"), "a note");
}

TEST(RuleExportBundle, BackupRoundTripKeepsAllButTheFractionOfASecond) {
    EXPECT_EQ(RuleExportBundle::fromBackupJSON(bundle().toBackupJSON()), bundle());
    EXPECT_EQ(RuleExportBundle::fromBackupJSON(bundle(0.75).toBackupJSON()), bundle());
}

TEST(RuleExportBundle, BackupOfAnUnwritableDateFails) {
    auto b = bundle();
    b.rules[0].lastUsedAt = 1e300;
    EXPECT_THROW((void)b.toBackupJSON(), WayruneError);
}

struct BackupCase {
    const char* name;
    std::string text;
    const char* mention;
};

class MalformedBackup : public testing::TestWithParam<BackupCase> {};

TEST_P(MalformedBackup, FailsAsAWhole) {
    try {
        (void)RuleExportBundle::fromBackupJSON(GetParam().text);
        ADD_FAILURE() << "decoded";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
        EXPECT_NE(error.message().find(GetParam().mention), std::string::npos) << error.message();
    }
}

json backup() {
    return json::parse(bundle().toBackupJSON());
}

std::string edited(const std::function<void(json&)>& edit) {
    auto document = backup();
    edit(document);
    return document.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, MalformedBackup,
    testing::Values(
        BackupCase{"notJSON", "{\"schemaVersion\": 1,", "not JSON"},
        BackupCase{"array", "[]", "RuleExportBundle"},
        BackupCase{"noFavorites", edited([](json& d) { d.erase("favorites"); }), "favorites"},
        BackupCase{"nullFavorites", edited([](json& d) { d["favorites"] = nullptr; }), "favorites"},
        BackupCase{"fractionalSeconds",
                   edited([](json& d) { d["exportedAt"] = "2025-03-01T08:30:00.250Z"; }),
                   "exportedAt"},
        BackupCase{"numericDate", edited([](json& d) { d["exportedAt"] = march1; }), "exportedAt"},
        BackupCase{"kindInOtherCase", edited([](json& d) { d["blacklist"][0]["kind"] = "Domain"; }),
                   "\"blacklist\"[0]: BlacklistEntry \"kind\""},
        BackupCase{"unknownKind", edited([](json& d) { d["blacklist"][0]["kind"] = "url"; }),
                   "kind"},
        BackupCase{"favoriteWithoutSortOrder",
                   edited([](json& d) { d["favorites"][0].erase("sortOrder"); }), "sortOrder"},
        BackupCase{"lastRuleWithoutHitCount",
                   edited([](json& d) { d["rules"][1].erase("hitCount"); }),
                   "\"rules\"[1]: MemoryRule \"hitCount\""},
        BackupCase{"ruleDateWithOffset", edited([](json& d) {
                       d["rules"][0]["createdAt"] = "2025-03-01T10:30:00+02:00";
                   }),
                   "createdAt"},
        BackupCase{"fractionalSchemaVersion", edited([](json& d) { d["schemaVersion"] = 1.5; }),
                   "schemaVersion"}),
    [](const auto& info) { return std::string(info.param.name); });

// A corrupt backup whose value nests 100,000 arrays deep (a 200 KB file) is refused like
// any other malformed value: the message names the value's kind instead of quoting it.
TEST(RuleExportBundle, DeeplyNestedValuesFailWithAShortMessage) {
    const std::string nested = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string marker = "\"@nested@\"";
    const std::vector<std::pair<std::function<void(json&)>, std::string>> places = {
        {[&](json& d) { d["exportedAt"] = "@nested@"; }, "exportedAt"},
        {[&](json& d) { d["rules"][0]["createdAt"] = "@nested@"; }, "createdAt"},
    };
    for (const auto& [edit, mention] : places) {
        auto text = edited(edit);
        text.replace(text.find(marker), marker.size(), nested);
        try {
            (void)RuleExportBundle::fromBackupJSON(text);
            ADD_FAILURE() << mention << ": decoded";
        } catch (const WayruneError& error) {
            EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput) << mention;
            EXPECT_NE(error.message().find(mention), std::string::npos) << error.message();
            EXPECT_NE(error.message().find("an array"), std::string::npos) << error.message();
            EXPECT_LT(error.message().size(), 300u) << mention;
        }
    }
}

TEST(RuleExportBundle, DecodingTakesAnyVersionEmptyListsAndUnknownKeys) {
    auto document = backup();
    document["schemaVersion"] = 2;
    document["favorites"] = json::array();
    document["rules"][1].erase("note");
    document["rules"][0]["futureField"] = true;
    const auto decoded = RuleExportBundle::fromBackupJSON(document.dump());
    EXPECT_EQ(decoded.schemaVersion, 2);
    EXPECT_TRUE(decoded.favorites.empty());
    EXPECT_EQ(decoded.rules[1].note, std::nullopt);
    EXPECT_EQ(RuleExportBundle::currentSchemaVersion, 1);
}

TEST(ImportStrategy, OnlyTheThreeCaseNamesNameAStrategy) {
    EXPECT_EQ(enumFromText<ImportStrategy>("mergeKeepExisting"), ImportStrategy::mergeKeepExisting);
    EXPECT_EQ(enumFromText<ImportStrategy>("mergePreferImported"),
              ImportStrategy::mergePreferImported);
    EXPECT_EQ(enumFromText<ImportStrategy>("replaceAll"), ImportStrategy::replaceAll);
    EXPECT_EQ(enumFromText<ImportStrategy>("ReplaceAll"), std::nullopt);
    EXPECT_EQ(enumFromText<ImportStrategy>("merge"), std::nullopt);
}

TEST(ImportSummary, JSONRoundTripsEveryCount) {
    const ImportSummary summary{1, 2, 3, 4, 5};
    EXPECT_EQ(json(summary).get<ImportSummary>(), summary);
    EXPECT_TRUE(
        failsToDecode<ImportSummary>(without(json(summary), "rulesSkipped"), "rulesSkipped"));
}

}  // namespace
}  // namespace wayrune
