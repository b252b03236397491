#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

using Calc = HUDLayoutCalculator;
using Edge = AppSettings::HUDEdge;

const PanelRect screen{0, 0, 1440, 900};

TEST(HUDLayoutCalculator, TargetScreenIsTheLargestOverlapThenTheCentreThenTheNearest) {
    const PanelRect left{0, 0, 1000, 800};
    const PanelRect right{1000, 0, 1000, 800};
    // Overlaps of 100 and 300 points: the larger wins; equal overlaps keep the first.
    EXPECT_EQ(Calc::targetVisibleFrame({900, 100, 400, 300}, {left, right}), right);
    EXPECT_EQ(Calc::targetVisibleFrame({800, 100, 400, 300}, {left, right}), left);
    EXPECT_EQ(Calc::targetVisibleFrame({800, 100, 400, 300}, {right, left}), right);
    // A zero-size frame: the screen that holds its position (right edge excluded).
    EXPECT_EQ(Calc::targetVisibleFrame({1000, 10, 0, 0}, {left, right}), right);
    // Outside every screen: the nearest centre.
    EXPECT_EQ(Calc::targetVisibleFrame({2500, 100, 100, 100}, {left, right}), right);
    EXPECT_EQ(Calc::targetVisibleFrame({-900, 100, 100, 100}, {left, right}), left);
    // One screen is used whatever the frame; none gives the fallback.
    EXPECT_EQ(Calc::targetVisibleFrame({5000, 5000, 10, 10}, {right}), right);
    EXPECT_EQ(Calc::targetVisibleFrame({5000, 5000, 10, 10}, {}), (PanelRect{0, 0, 1440, 900}));
}

TEST(HUDLayoutCalculator, WithoutADialogFrameTheBarIsCentred48PointsBelowTheTop) {
    const auto placement = Calc::computePlacement({}, {500, 40}, Edge::automatic, {screen});
    EXPECT_EQ(placement.frame, (PanelRect{470, 812, 500, 40}));
    // No screens: the same fallback space.
    EXPECT_EQ(Calc::computePlacement({}, {500, 40}, Edge::automatic, {}).frame,
              (PanelRect{470, 812, 500, 40}));
}

TEST(HUDLayoutCalculator, SizeIsClampedToTheLimitsAndTheScreen) {
    const PanelRect dialog{400, 200, 600, 400};
    EXPECT_EQ(Calc::computePlacement(dialog, {100, 20}, Edge::top, {screen}).frame.width, 320);
    EXPECT_EQ(Calc::computePlacement(dialog, {100, 20}, Edge::top, {screen}).frame.height, 36);
    EXPECT_EQ(
        Calc::computePlacement(dialog, {2000, 40}, Edge::top, {{0, 0, 1920, 1080}}).frame.width,
        1060);
    // Narrow screens: the screen minus the margins, never below 200.
    EXPECT_EQ(Calc::computePlacement({0, 0, 100, 100}, {500, 40}, Edge::top, {{0, 0, 300, 900}})
                  .frame.width,
              284);
    EXPECT_EQ(Calc::computePlacement({0, 0, 100, 100}, {500, 40}, Edge::top, {{0, 0, 150, 900}})
                  .frame.width,
              200);
}

struct EdgeCase {
    const char* name;
    double roomAbove;
    double roomBelow;
    Edge expected;
};

class AutomaticEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(AutomaticEdge, ChoosesTheSideWithRoom) {
    const auto& c = GetParam();
    const double height = 900 - c.roomAbove - c.roomBelow;
    const PanelRect dialog{400, c.roomBelow, 600, height};
    const auto placement = Calc::computePlacement(dialog, {500, 40}, Edge::automatic, {screen});
    EXPECT_EQ(placement.resolvedEdge, c.expected);
}

INSTANTIATE_TEST_SUITE_P(HUDLayoutCalculator, AutomaticEdge,
                         testing::Values(EdgeCase{"RoomAbove", 60, 0, Edge::top},
                                         EdgeCase{"RoomOnlyBelow", 50, 300, Edge::bottom},
                                         EdgeCase{"NoRoomTieGoesUp", 50, 50, Edge::top},
                                         EdgeCase{"NoRoomMoreBelow", 20, 40, Edge::bottom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HUDLayoutCalculator, DocksBesideTheDialogAndStaysOnTheScreen) {
    const PanelRect dialog{400, 200, 600, 400};
    EXPECT_EQ(Calc::computePlacement(dialog, {500, 40}, Edge::top, {screen}),
              (Calc::Placement{{450, 608, 500, 40}, Edge::top}));
    EXPECT_EQ(Calc::computePlacement(dialog, {500, 40}, Edge::bottom, {screen}),
              (Calc::Placement{{450, 152, 500, 40}, Edge::bottom}));
    // A dialog touching the top: the bar asked above is pushed down onto the dialog,
    // 8 points below the top, and still reports the side it chose.
    const auto clamped =
        Calc::computePlacement({400, 450, 600, 450}, {500, 40}, Edge::top, {screen});
    EXPECT_EQ(clamped.frame.y, 852);
    EXPECT_EQ(clamped.resolvedEdge, Edge::top);
    // Near the left edge the bar keeps the margin; halves round away from zero.
    EXPECT_EQ(Calc::computePlacement({0, 200, 100, 400}, {500, 40}, Edge::top, {screen}).frame.x,
              8);
    EXPECT_EQ(
        Calc::computePlacement({400.5, 200, 600, 400}, {500.5, 40}, Edge::top, {screen}).frame,
        (PanelRect{450, 608, 501, 40}));
}

TEST(HUDLayoutCalculator, PreviewGoesBelowTheBarUnlessThereIsNoRoom) {
    EXPECT_EQ(Calc::computePreviewPlacement({450, 608, 500, 40}, 28, {screen}),
              (PanelRect{450, 575, 500, 28}));
    // The bar's bottom 20 points above the screen's: the preview goes 5 points above it.
    EXPECT_EQ(Calc::computePreviewPlacement({450, 20, 500, 40}, 28, {screen}),
              (PanelRect{450, 65, 500, 28}));
    // No room either way (a screen as low as the bar): pinned 4 above the bottom.
    EXPECT_EQ(Calc::computePreviewPlacement({10, 10, 300, 40}, 28, {{0, 0, 800, 60}}).y, 4);
}

}  // namespace
}  // namespace wayrune
