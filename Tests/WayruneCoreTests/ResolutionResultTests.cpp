#include "WayruneCore/ResolutionResult.hpp"

#include <gtest/gtest.h>

#include "JSONTestSupport.hpp"

namespace wayrune {
namespace {

using nlohmann::json;
using Source = FolderCandidate::Source;

FolderCandidate candidate(ConfidenceTier confidence = ConfidenceTier::high) {
    return {"/Users/me/Reports", "Reports", Source::rule, confidence, true};
}

TEST(ResolutionResult, EmptyHoldsNothingAndSkips) {
    const auto empty = ResolutionResult::empty(PanelActionType::save);
    EXPECT_EQ(empty.action, PanelActionType::save);
    EXPECT_EQ(empty.confidence, ConfidenceTier::none);
    EXPECT_FALSE(empty.best || empty.matchedKey);
    EXPECT_TRUE(empty.suggestions.empty());
    EXPECT_FALSE(empty.isBorrowed || empty.usedFallbackForUnavailable || empty.isBlacklisted);
    EXPECT_EQ(empty.decision(true), TriggerDecision::skip);
    EXPECT_EQ(empty.decision(false), TriggerDecision::skip);
}

struct DecisionCase {
    const char* name;
    ResolutionResult result;
    TriggerDecision withAutoJump;
    TriggerDecision withoutAutoJump;
};

class ResolutionDecision : public testing::TestWithParam<DecisionCase> {};

TEST_P(ResolutionDecision, Decides) {
    EXPECT_EQ(GetParam().result.decision(true), GetParam().withAutoJump);
    EXPECT_EQ(GetParam().result.decision(false), GetParam().withoutAutoJump);
}

ResolutionResult result(ConfidenceTier confidence, std::optional<FolderCandidate> best) {
    auto r = ResolutionResult::empty(PanelActionType::open);
    r.confidence = confidence;
    r.best = std::move(best);
    return r;
}

ResolutionResult blacklistedPinned() {
    auto r = result(ConfidenceTier::pinned, candidate(ConfidenceTier::pinned));
    r.isBlacklisted = true;
    return r;
}

ResolutionResult unavailableBorrowedFallback() {
    auto best = candidate();
    best.isAvailable = false;
    auto r = result(ConfidenceTier::high, best);
    r.isBorrowed = true;
    r.usedFallbackForUnavailable = true;
    return r;
}

constexpr auto jump = TriggerDecision::autoJump;
constexpr auto suggest = TriggerDecision::suggestOnly;
constexpr auto skip = TriggerDecision::skip;

INSTANTIATE_TEST_SUITE_P(
    Results, ResolutionDecision,
    testing::Values(
        DecisionCase{"pinned", result(ConfidenceTier::pinned, candidate()), jump, suggest},
        DecisionCase{"high", result(ConfidenceTier::high, candidate()), jump, suggest},
        DecisionCase{"medium", result(ConfidenceTier::medium, candidate()), suggest, suggest},
        DecisionCase{"low", result(ConfidenceTier::low, candidate()), suggest, suggest},
        DecisionCase{"blacklistedBeatsPinned", blacklistedPinned(), skip, skip},
        DecisionCase{"highWithoutBest", result(ConfidenceTier::high, std::nullopt), skip, skip},
        // The result's confidence decides, not the candidate's own.
        DecisionCase{"noneWithHighBest", result(ConfidenceTier::none, candidate()), skip, skip},
        DecisionCase{"flagsAreNotRead", unavailableBorrowedFallback(), jump, suggest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionResult, JSONRoundTripsAndLeavesOutAbsentOptionals) {
    auto full = result(ConfidenceTier::medium, candidate(ConfidenceTier::medium));
    full.matchedKey = ContextKey::domain("example.com");
    full.suggestions = {candidate(ConfidenceTier::low)};
    EXPECT_EQ(json(full).get<ResolutionResult>(), full);

    const json empty = ResolutionResult::empty(PanelActionType::open);
    EXPECT_FALSE(empty.contains("best"));
    EXPECT_FALSE(empty.contains("matchedKey"));
    EXPECT_EQ(empty.get<ResolutionResult>(), ResolutionResult::empty(PanelActionType::open));
    EXPECT_TRUE(failsToDecode<ResolutionResult>(without(empty, "suggestions"), "suggestions"));
}

}  // namespace
}  // namespace wayrune
