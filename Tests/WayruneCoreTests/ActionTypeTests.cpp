#include "WayruneCore/ActionType.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wayrune {
namespace {

TEST(PanelActionType, OppositeSwapsOpenAndSaveOnly) {
    EXPECT_EQ(opposite(PanelActionType::open), PanelActionType::save);
    EXPECT_EQ(opposite(PanelActionType::save), PanelActionType::open);
    EXPECT_EQ(opposite(PanelActionType::unknown), std::nullopt);
    EXPECT_EQ(opposite(*opposite(PanelActionType::open)), PanelActionType::open);
}

TEST(ConfidenceTier, OrdersByRankAgainstTheDeclarationOrder) {
    const auto cases = allCases<ConfidenceTier>();
    std::vector tiers(cases.begin(), cases.end());
    EXPECT_EQ(tiers.front(), ConfidenceTier::pinned);
    std::sort(tiers.begin(), tiers.end());
    EXPECT_EQ(tiers, (std::vector{ConfidenceTier::none, ConfidenceTier::low, ConfidenceTier::medium,
                                  ConfidenceTier::high, ConfidenceTier::pinned}));
    EXPECT_GT(ConfidenceTier::pinned, ConfidenceTier::high);
    EXPECT_LE(ConfidenceTier::none, ConfidenceTier::low);
    EXPECT_EQ(rank(ConfidenceTier::pinned), 4);
    EXPECT_EQ(rank(ConfidenceTier::none), 0);
}

struct DecideCase {
    const char* name;
    ConfidenceTier tier;
    TriggerDecision withAutoJump;
    TriggerDecision withoutAutoJump;
};

class TriggerDecide : public testing::TestWithParam<DecideCase> {};

TEST_P(TriggerDecide, FollowsTheTierAndTheSetting) {
    EXPECT_EQ(decide(GetParam().tier, true), GetParam().withAutoJump);
    EXPECT_EQ(decide(GetParam().tier, false), GetParam().withoutAutoJump);
}

constexpr auto jump = TriggerDecision::autoJump;
constexpr auto suggest = TriggerDecision::suggestOnly;
constexpr auto skip = TriggerDecision::skip;

INSTANTIATE_TEST_SUITE_P(
    Tiers, TriggerDecide,
    testing::Values(DecideCase{"pinned", ConfidenceTier::pinned, jump, suggest},
                    DecideCase{"high", ConfidenceTier::high, jump, suggest},
                    DecideCase{"medium", ConfidenceTier::medium, suggest, suggest},
                    DecideCase{"low", ConfidenceTier::low, suggest, suggest},
                    DecideCase{"none", ConfidenceTier::none, skip, skip}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActionTypes, TextFormsAreExactCaseNames) {
    EXPECT_EQ(nlohmann::json(TriggerDecision::suggestOnly), "suggestOnly");
    EXPECT_EQ(nlohmann::json("pinned").get<ConfidenceTier>(), ConfidenceTier::pinned);
    EXPECT_EQ(enumFromText<PanelActionType>("Open"), std::nullopt);
    EXPECT_EQ(enumFromText<TriggerDecision>("auto"), std::nullopt);
    EXPECT_THROW((void)nlohmann::json("Open").get<PanelActionType>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace wayrune
