#include "FloatingHUD/Model/HUDViewModel.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

const HUDHoverPreview chipA{"folder.fill", "~/A", "Click to jump · Alt+Super+1", false};
const HUDHoverPreview chipB{"folder.fill", "~/B", "Click to jump · Alt+Super+2", false};

class HUDViewModelTest : public testing::Test {
protected:
    HUDViewModelTest() {
        model.onPreviewChanged = [this](const std::optional<HUDHoverPreview>& preview) {
            published.push_back(preview);
        };
    }

    HUDState stateWithStatus(std::string message, bool warning = false) {
        HUDState state;
        state.statusMessage = std::move(message);
        state.statusIsWarning = warning;
        return state;
    }

    VirtualLoop loop;
    HUDViewModel model{loop};
    std::vector<std::optional<HUDHoverPreview>> published;
};

TEST_F(HUDViewModelTest, StatusLineIsThePreviewWhenNothingIsHovered) {
    model.setState(stateWithStatus("  Jumped to Reports \n"));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0],
              (HUDHoverPreview{"checkmark.circle.fill", "Jumped to Reports", std::nullopt, false}));

    model.setState(stateWithStatus(" \n\t "));
    EXPECT_EQ(published.back(), std::nullopt);

    // The same state twice is published twice.
    model.setState(stateWithStatus("Jumped"));
    model.setState(stateWithStatus("Jumped"));
    EXPECT_EQ(published.size(), 4u);
    EXPECT_EQ(published[2], published[3]);

    model.enterHover("recent:/A", chipA);
    EXPECT_EQ(model.effectivePreview(), chipA);
}

TEST_F(HUDViewModelTest, AWarningStatusIsDrawnAsAWarning) {
    model.setState(stateWithStatus("Jump failed: no dialog", true));
    EXPECT_EQ(model.effectivePreview(),
              (HUDHoverPreview{"exclamationmark.triangle.fill", "Jump failed: no dialog",
                               std::nullopt, true}));
}

TEST_F(HUDViewModelTest, MovingFromChipToChipNeverShowsAnEmptyPreview) {
    model.enterHover("recent:/A", chipA);
    model.exitHover("recent:/A");
    loop.advance(0.030);
    model.enterHover("recent:/B", chipB);
    loop.advance(0.100);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0], chipA);
    EXPECT_EQ(published[1], chipB);

    // A late exit of A no longer clears B's preview.
    model.exitHover("recent:/A");
    loop.advance(0.100);
    EXPECT_EQ(model.effectivePreview(), chipB);

    // B's own exit clears it after 45 ms, not before.
    model.exitHover("recent:/B");
    loop.advance(0.044);
    EXPECT_EQ(model.effectivePreview(), chipB);
    loop.advance(0.002);
    EXPECT_EQ(model.effectivePreview(), std::nullopt);
    EXPECT_EQ(published.back(), std::nullopt);
}

TEST_F(HUDViewModelTest, EnteringWithTheSamePreviewCancelsTheClearQuietly) {
    model.enterHover("a", chipA);
    model.exitHover("a");
    model.enterHover("a2", chipA);
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(model.activeHoverID(), "a2");
    loop.advance(1);
    EXPECT_EQ(model.effectivePreview(), chipA);
}

TEST_F(HUDViewModelTest, ExitWithNothingHoveredAndImmediateClear) {
    model.exitHover("a");
    EXPECT_EQ(loop.pendingPosts(), 0u);
    model.clearHoverImmediately();
    EXPECT_TRUE(published.empty());

    model.enterHover("a", chipA);
    model.exitHover("a");
    model.clearHoverImmediately();
    EXPECT_EQ(published.back(), std::nullopt);
    const auto count = published.size();
    loop.advance(1);  // the pending clear was cancelled
    EXPECT_EQ(published.size(), count);
}

TEST(HUDViewModel, APendingClearDoesNotOutliveTheModel) {
    VirtualLoop loop;
    {
        HUDViewModel model(loop);
        model.enterHover("a", chipA);
        model.exitHover("a");
    }
    loop.advance(1);  // would touch the freed model (AddressSanitizer)
}

}  // namespace
}  // namespace wayrune
