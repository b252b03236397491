#include "WayruneCore/HUDAction.hpp"

#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

const Uuid panel1 = SequentialUuidGenerator::uuidNumber(1);
const Uuid panel2 = SequentialUuidGenerator::uuidNumber(2);

TEST(HUDAction, EqualWhenSameCaseWithEqualPayload) {
    EXPECT_EQ(HUDAction::jump(panel1, "/a", Source::recent),
              HUDAction::jump(panel1, "/a", Source::recent));
    EXPECT_NE(HUDAction::jump(panel1, "/a", Source::recent),
              HUDAction::jump(panel1, "/a", Source::favorite));
    EXPECT_EQ(HUDAction::openSettings(), HUDAction::openSettings());
    EXPECT_NE(HUDAction::openSettings(), HUDAction::openWeChatOCRSetup());
    EXPECT_NE(HUDAction::dismiss(panel1), HUDAction::dismiss(panel2));
    // Same payload, different case.
    EXPECT_NE(HUDAction::undo(panel1), HUDAction::dismiss(panel1));
    EXPECT_NE(HUDAction::promoteToPathPrefix(panel1, "a.com/x"),
              HUDAction::promoteToPathPrefix(panel1, "a.com/y"));
}

TEST(HUDAction, HashesEqualActionsAlikeAndKeepsCasesInDeclarationOrder) {
    const std::unordered_set<HUDAction> actions{HUDAction::undo(panel1),
                                                HUDAction::undo(panel1),
                                                HUDAction::pinCurrent(panel1),
                                                HUDAction::ignoreContext(panel1),
                                                HUDAction::openSettings(),
                                                HUDAction::openSettings(),
                                                HUDAction::reportCompatibility(panel1),
                                                HUDAction::addCurrentToFavorites(panel1)};
    EXPECT_EQ(actions.size(), 6u);
    EXPECT_EQ(HUDAction::openSettings().value.index(), 6u);
    EXPECT_EQ(HUDAction::reportCompatibility(panel1).value.index(), 8u);
    EXPECT_EQ(HUDAction::dismiss(panel1).value.index(), 9u);
    const auto jump = HUDAction::jump(panel2, "/b", Source::finderWindow);
    ASSERT_NE(jump.get<HUDAction::Jump>(), nullptr);
    EXPECT_EQ(jump.get<HUDAction::Jump>()->panelID, panel2);
}

}  // namespace
}  // namespace wayrune
