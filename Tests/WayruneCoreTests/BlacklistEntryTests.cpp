#include "WayruneCore/BlacklistEntry.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using Kind = BlacklistEntry::Kind;

TEST(BlacklistEntry, KindTextsAreTheExactCaseNames) {
    EXPECT_EQ(allCases<Kind>().size(), 5u);
    EXPECT_EQ(enumFromText<Kind>("folderPrefix"), Kind::folderPrefix);
    EXPECT_EQ(enumFromText<Kind>("Domain"), std::nullopt);
    EXPECT_EQ(enumFromText<Kind>("url"), std::nullopt);
}

TEST(BlacklistEntry, JSONRoundTripsAndIsStrict) {
    const BlacklistEntry entry{SequentialUuidGenerator::uuidNumber(2), Kind::contact, "Ann",
                               "com.example.chat", 1'700'000'000};
    const json document = entry;
    EXPECT_EQ(document.at("kind"), "contact");
    EXPECT_EQ(document.get<BlacklistEntry>(), entry);
    for (const char* key : {"id", "kind", "value", "scope", "createdAt"}) {
        EXPECT_TRUE(failsToDecode<BlacklistEntry>(without(document, key), key));
    }
    EXPECT_TRUE(failsToDecode<BlacklistEntry>(with(document, "kind", "Domain"), "kind"));
    auto other = entry;
    other.scope.clear();
    EXPECT_NE(entry, other);
}

}  // namespace
}  // namespace wayrune
