#include "WayruneCore/Uuid.hpp"

#include <set>
#include <unordered_set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

constexpr const char* sample = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

TEST(Uuid, WritesUpperCaseAndReadsEitherCase) {
    const auto upper = Uuid::fromText(sample);
    const auto lower = Uuid::fromText("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(*upper, *lower);
    EXPECT_EQ(lower->text(), sample);
    EXPECT_EQ(Uuid().text(), "00000000-0000-0000-0000-000000000000");
}

class MalformedUuid : public testing::TestWithParam<const char*> {};

TEST_P(MalformedUuid, IsRejected) {
    EXPECT_EQ(Uuid::fromText(GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedUuid,
    testing::Values("", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                    "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",
                    "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "{621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                    " E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                    "E621E1F8+C36C-495A-93FC-0C247A3E6E5F"));

TEST(Uuid, Version4SetsVersionAndVariantBits) {
    Uuid::Bytes ones;
    ones.fill(0xFF);
    EXPECT_EQ(Uuid::version4(ones).text(), "FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF");
    EXPECT_EQ(Uuid::version4({}).text(), "00000000-0000-4000-8000-000000000000");
}

TEST(Uuid, SystemGeneratorMakesDistinctVersion4Identifiers) {
    SystemUuidGenerator generator;
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const auto text = generator.next().text();
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        seen.insert(*Uuid::fromText(text));
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, OrdersByBytesAndHashesEqualValuesAlike) {
    const auto one = SequentialUuidGenerator::uuidNumber(1);
    const auto two = SequentialUuidGenerator::uuidNumber(2);
    EXPECT_LT(one, two);
    EXPECT_EQ(one.text(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(std::hash<Uuid>{}(one), std::hash<Uuid>{}(*Uuid::fromText(one.text())));
    EXPECT_EQ((std::set<Uuid>{two, one, two}.size()), 2u);
}

TEST(Uuid, JSONFormIsTheTextAndRejectsAnythingElse) {
    const auto uuid = *Uuid::fromText(sample);
    EXPECT_EQ(nlohmann::json(uuid), sample);
    EXPECT_EQ(nlohmann::json("e621e1f8-c36c-495a-93fc-0c247a3e6e5f").get<Uuid>(), uuid);
    EXPECT_THROW((void)nlohmann::json(42).get<Uuid>(), WayruneError);
    EXPECT_THROW((void)nlohmann::json("not-a-uuid").get<Uuid>(), WayruneError);
}

// The refusal names what it got without writing it out: a value nesting 100,000 arrays
// deep would otherwise overflow the stack while the message is built.
TEST(Uuid, RefusalOfANestedValueNamesItsKind) {
    const auto nested =
        nlohmann::json::parse(std::string(100'000, '[') + std::string(100'000, ']'));
    try {
        (void)nested.get<Uuid>();
        ADD_FAILURE() << "decoded";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
        EXPECT_EQ(error.message(), "expected a UUID text, got an array of 1 item");
    }
    try {
        (void)nlohmann::json(std::string(10'000, 'x')).get<Uuid>();
        ADD_FAILURE() << "decoded";
    } catch (const WayruneError& error) {
        EXPECT_LT(error.message().size(), 120u) << error.message();
    }
}

}  // namespace
}  // namespace wayrune
