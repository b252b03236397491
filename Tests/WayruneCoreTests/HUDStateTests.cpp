#include "WayruneCore/HUDState.hpp"

#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

HUDState state() {
    HUDState s;
    s.panelID = SequentialUuidGenerator::uuidNumber(1);
    s.action = PanelActionType::save;
    s.contextLabel = "example.com";
    s.contextKey = ContextKey::domain("example.com");
    s.decision = TriggerDecision::autoJump;
    s.primary = FolderCandidate("/a", "A", Source::rule, ConfidenceTier::high, true);
    s.recentFolders = {FolderCandidate("/r1", "r1", Source::recent, ConfidenceTier::low, true),
                       FolderCandidate("/r2", "r2", Source::recent, ConfidenceTier::low, true)};
    s.finderWindows = {{"/f", "f", 0}};
    s.statusMessage = "Jumped";
    return s;
}

TEST(HUDState, EveryFieldCountsForEquality) {
    EXPECT_EQ(state(), state());
    EXPECT_EQ(std::hash<HUDState>{}(state()), std::hash<HUDState>{}(state()));

    auto otherMessage = state();
    otherMessage.statusMessage = "Jumped.";
    EXPECT_NE(state(), otherMessage);
    auto noMessage = state();
    noMessage.statusMessage.reset();
    EXPECT_NE(state(), noMessage);

    auto reordered = state();
    std::swap(reordered.recentFolders[0], reordered.recentFolders[1]);
    EXPECT_NE(state(), reordered);

    auto ocr = state();
    ocr.canEnableWeChatOCR = true;
    EXPECT_NE(state(), ocr);

    EXPECT_FALSE(HUDState{}.statusIsWarning);
    auto warning = state();
    warning.statusIsWarning = true;
    EXPECT_NE(state(), warning);

    const std::unordered_set<HUDState> states{state(), state(), reordered};
    EXPECT_EQ(states.size(), 2u);
}

}  // namespace
}  // namespace wayrune
