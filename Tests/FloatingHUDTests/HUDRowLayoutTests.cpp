#include "FloatingHUD/Content/HUDRowLayout.hpp"

#include <gtest/gtest.h>

#include "FloatingHUD/Content/FloatingHUDView.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/FloatingHUD/FakeHUDPlatform.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

class HUDRowLayoutTest : public testing::Test {
protected:
    HUDRowLayoutTest() {
        state.contextLabel = "ab";
        state.recentFolders = {{"/x/abcd", "abcd", Source::recent, ConfidenceTier::low, true}};
    }

    FakeTextMeasurer measurer;
    FakeFileSystemProbe probe;
    FloatingHUDView view{probe};
    HUDState state;
};

TEST_F(HUDRowLayoutTest, ElementsSitSideBySideAtTheirSpacings) {
    const auto layout = HUDRowLayout::compute(view.mainRow(state), measurer);
    std::vector<std::string> ids;
    for (const auto& frame : layout.frames) {
        ids.push_back(frame.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"context", "separator:0", "recent:/x/abcd",
                                             "separator:1", "menu:ruleActions", "hide"}));
    // The identity: symbol 16, 6, label "ab" at 12.5 semibold (13.125).
    EXPECT_DOUBLE_EQ(layout.frame("context")->width, 16 + 6 + 13.125);
    EXPECT_DOUBLE_EQ(layout.frame("separator:0")->x, 12 + 35.125 + 8);
    // The chip: 8 + symbol 16 + 5 + "abcd" (25.2) + 5 + badge "Alt+Super+1" (5.5 units,
    // 52.25 + 8) + 8.
    const auto* chip = layout.frame("recent:/x/abcd");
    EXPECT_DOUBLE_EQ(chip->width, 8 + 16 + 5 + 25.2 + 5 + 60.25 + 8);
    EXPECT_DOUBLE_EQ(chip->y, (40 - chip->height) / 2);
    EXPECT_DOUBLE_EQ(layout.frame("hide")->x, layout.frame("menu:ruleActions")->x + 26 + 2);
    EXPECT_DOUBLE_EQ(layout.width, layout.frame("hide")->x + 24 + 12);
}

TEST_F(HUDRowLayoutTest, LabelsAreCappedAndMenusGetTheirSeparator) {
    state.contextLabel = std::string(400, 'w');
    state.recentFolders[0].displayName = std::string(400, 'w');
    state.favorites = {FavoriteFolder({}, "/x", "x", 0, 0, probe)};
    const auto row = view.mainRow(state);
    EXPECT_DOUBLE_EQ(identityParts(row.identity, measurer).label.width, 170);
    EXPECT_DOUBLE_EQ(chipParts(row.chips[0], measurer).label.width, 138);
    const auto layout = HUDRowLayout::compute(row, measurer);
    EXPECT_NE(layout.frame("separator:2"), nullptr);
    EXPECT_NE(layout.frame("menu:favorites"), nullptr);

    // A menu button is its 16-point symbol (and title) with its padding.
    HUDMenuButtonDescription titled{HUDMenuKind::finderWindows, "m", "macwindow", "3", ""};
    EXPECT_DOUBLE_EQ(menuButtonParts(titled, measurer).size.width, 16 + 11.5 + 12);
    titled.title.reset();
    EXPECT_DOUBLE_EQ(menuButtonParts(titled, measurer).size.width, 26);
}

TEST_F(HUDRowLayoutTest, PreviewHintIsNeverShortenedThePathIs) {
    const HUDHoverPreview preview{"folder.fill", std::string(200, 'p'), "Click to jump", false};
    const auto parts = previewParts(preview, 400, 28, measurer);
    ASSERT_TRUE(parts.hint);
    EXPECT_DOUBLE_EQ(parts.hint->width, 13 * 0.5 * 10.5);
    EXPECT_DOUBLE_EQ(parts.hint->x + parts.hint->width, 400 - 12);
    EXPECT_DOUBLE_EQ(parts.path.x + parts.path.width + 7, parts.hint->x);
    // A short path keeps the hint beside it.
    const auto shortParts = previewParts({"folder.fill", "~/a", "hint", false}, 400, 28, measurer);
    EXPECT_LT(shortParts.hint->x, 100);
}

}  // namespace
}  // namespace wayrune
