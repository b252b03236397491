#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"

#include <gtest/gtest.h>

#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/FloatingHUD/FakeHUDPlatform.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using Edge = AppSettings::HUDEdge;
using Source = FolderCandidate::Source;

class DockedFloatingHUDControllerTest : public testing::Test {
protected:
    DockedFloatingHUDControllerTest() {
        controller.setActionHandler([this](const HUDAction& action) { actions.push_back(action); });
        state.panelID = SequentialUuidGenerator::uuidNumber(3);
        state.action = PanelActionType::save;
        state.contextLabel = "example.com";
        state.decision = TriggerDecision::autoJump;
        state.recentFolders = {
            {"/Users/me/a", std::nullopt, Source::recent, ConfidenceTier::low, true},
            {"/Users/me/b", std::nullopt, Source::recent, ConfidenceTier::low, false}};
    }

    FakeMainBarWindow& main() { return *windows.main; }
    FakePreviewBarWindow& preview() { return *windows.preview; }
    HUDState withStatus(std::string message) {
        auto s = state;
        s.statusMessage = std::move(message);
        return s;
    }

    VirtualLoop loop;
    FakeHUDWindowSystem windows;
    FakeTextMeasurer measurer;
    FakeHUDScreens screens;
    FakeHUDKeyMonitors keys;
    FakeFileSystemProbe probe;
    DockedFloatingHUDController controller{loop, {windows, measurer, screens, keys, probe}};
    std::vector<HUDAction> actions;
    HUDState state;
    const PanelRect dialog{400, 200, 600, 400};
};

TEST_F(DockedFloatingHUDControllerTest, UpdateBeforeShowOnlyStoresTheState) {
    controller.update(state);
    EXPECT_EQ(controller.currentState(), state);
    EXPECT_EQ(windows.mainBarsMade, 0);
    EXPECT_FALSE(controller.isVisible());
    controller.reposition(dialog);
    controller.hide();  // never shown: nothing to order out or remove
    EXPECT_EQ(windows.mainBarsMade, 0);
    EXPECT_FALSE(controller.captureSnapshot("/tmp/never.png"));
    EXPECT_TRUE(windows.snapshots.empty());
}

TEST_F(DockedFloatingHUDControllerTest, ShowDocksFadesInAndInstallsMonitorsOnce) {
    controller.show(state, dialog, Edge::top);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_TRUE(main().onScreen);
    EXPECT_EQ(main().alpha, 0);
    EXPECT_EQ(main().alphaAnimations, (std::vector<std::pair<double, double>>{{1, 0.14}}));
    ASSERT_TRUE(main().renderedRow);
    EXPECT_EQ(main().renderedRow->chips.size(), 2u);
    // Sized from the laid-out row, docked above the dialog, centred on it.
    const double width = std::max(std::ceil(main().renderedLayout.width), 320.0);
    EXPECT_EQ(main().frame(),
              HUDLayoutCalculator::computePlacement(dialog, {width, 40}, Edge::top, screens.frames)
                  .frame);
    EXPECT_EQ(main().frame().y, 608);
    EXPECT_EQ(keys.installedGlobal(), 1u);
    EXPECT_EQ(keys.installedLocal(), 1u);
    EXPECT_EQ(screens.observerCount(), 1u);
    EXPECT_FALSE(preview().onScreen);  // no status, nothing hovered
    loop.runUntilIdle();               // the deferred relayout changes nothing

    // A second show re-docks without fading and installs nothing more.
    controller.show(withStatus("Jumped"), {400, 100, 600, 400}, Edge::bottom);
    EXPECT_EQ(main().alpha, 1);
    EXPECT_EQ(main().alphaAnimations.size(), 1u);
    EXPECT_EQ(keys.installCalls, 2);
    EXPECT_EQ(main().frame().y, 52);
    EXPECT_TRUE(preview().onScreen);
    EXPECT_EQ(preview().frame(), (PanelRect{main().frame().x, 19, main().frame().width, 28}));
    EXPECT_EQ(windows.mainBarsMade, 1);
}

TEST_F(DockedFloatingHUDControllerTest, ShortMovesAnimateAndLongOnesJump) {
    controller.show(state, dialog, Edge::top);
    const auto start = main().frame();
    controller.reposition({dialog.x + 40, dialog.y, dialog.width, dialog.height});
    EXPECT_EQ(main().frameCalls.back().animationSeconds, 0.12);
    main().finishAnimation();
    EXPECT_EQ(main().frame().x, start.x + 40);
    controller.reposition({dialog.x + 190, dialog.y, dialog.width, dialog.height});
    EXPECT_EQ(main().frameCalls.back().animationSeconds, 0);
    EXPECT_EQ(main().frame().x, start.x + 190);

    // An unchanged place sets no frame.
    const auto calls = main().frameCalls.size();
    controller.reposition({dialog.x + 190, dialog.y, dialog.width, dialog.height});
    controller.update(state);
    loop.runUntilIdle();
    EXPECT_EQ(main().frameCalls.size(), calls);
}

TEST_F(DockedFloatingHUDControllerTest, ThePreviewIsPlacedWhereTheBarIsGoing) {
    controller.show(withStatus("Jumped"), dialog, Edge::top);
    const auto start = main().frame();
    // The dialog moves by 40 points: the bar animates there, the preview goes at once to
    // its place under the bar's destination, not under where the bar still is.
    controller.update(withStatus("Jumped again"));
    controller.reposition({dialog.x + 40, dialog.y, dialog.width, dialog.height});
    ASSERT_TRUE(main().pendingFrame);
    EXPECT_EQ(main().frame(), start);
    EXPECT_EQ(preview().frame().x, start.x + 40);
    // A hover while the bar is still moving is placed from the destination too.
    main().events.hoverChanged(main().renderedRow->chips[0].hover, true);
    EXPECT_EQ(preview().frame().x, start.x + 40);
    EXPECT_EQ(preview().rendered->pathText, "~/a");
}

TEST_F(DockedFloatingHUDControllerTest, HoverAndStatusDrivePreviewBar) {
    controller.show(state, dialog, Edge::top);
    const auto chip = main().renderedRow->chips[1];  // unavailable
    main().events.hoverChanged(chip.hover, true);
    EXPECT_TRUE(preview().onScreen);
    EXPECT_TRUE(preview().rendered->isWarning);

    // The hover survives an update; leaving the bar clears it at once.
    controller.update(withStatus("   "));
    EXPECT_EQ(preview().rendered, chip.hover.preview);
    main().events.pointerLeftBar();
    EXPECT_FALSE(preview().onScreen);

    // A warning status shows with the warning symbol.
    auto failed = withStatus("Jump failed: timeout");
    failed.statusIsWarning = true;
    controller.update(failed);
    EXPECT_EQ(preview().rendered, (HUDHoverPreview{"exclamationmark.triangle.fill",
                                                   "Jump failed: timeout", std::nullopt, true}));
    EXPECT_TRUE(preview().onScreen);

    // Every show clears the hover.
    main().events.hoverChanged(chip.hover, true);
    controller.show(state, dialog, Edge::top);
    EXPECT_EQ(controller.viewModel().hoveredPreview(), std::nullopt);
    EXPECT_FALSE(preview().onScreen);
}

TEST_F(DockedFloatingHUDControllerTest, HideOrdersOutAndRemovesMonitorsAndObserver) {
    controller.show(withStatus("Jumped"), dialog, Edge::top);
    controller.hide();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(main().onScreen);
    EXPECT_FALSE(preview().onScreen);
    EXPECT_EQ(controller.currentState(), std::nullopt);
    EXPECT_EQ(controller.previewModel().preview.get(), std::nullopt);
    EXPECT_EQ(keys.installedGlobal() + keys.installedLocal(), 0u);
    EXPECT_EQ(screens.observerCount(), 0u);
    loop.runUntilIdle();  // a deferred relayout of a hidden bar does nothing
    EXPECT_FALSE(main().onScreen);

    // An update while hidden is stored without showing anything.
    controller.update(withStatus("Later"));
    EXPECT_EQ(controller.currentState()->statusMessage, "Later");
    EXPECT_FALSE(preview().onScreen);
    EXPECT_FALSE(main().onScreen);
}

TEST_F(DockedFloatingHUDControllerTest, ScreenChangesRelayOutWhileShown) {
    controller.show(state, dialog, Edge::automatic);
    screens.changeScreens({{0, 0, 800, 600}});
    loop.runUntilIdle();
    EXPECT_LE(main().frame().x + main().frame().width, 792);
    EXPECT_EQ(main().frameCalls.back().animationSeconds, 0);
}

TEST_F(DockedFloatingHUDControllerTest, AWideRowKeepsItsControlsOnTheBarAndTheChipsGiveWay) {
    // A suggestion, three long folder names and a long domain: wider than any bar.
    state.decision = TriggerDecision::suggestOnly;
    state.contextLabel = std::string(60, 'd') + ".example.com";
    state.primary = FolderCandidate("/Users/me/primary", std::string(80, 'p'), Source::recent,
                                    ConfidenceTier::high, true);
    state.recentFolders.clear();
    for (const char* name : {"first", "second", "third"}) {
        state.recentFolders.emplace_back(std::string("/Users/me/") + name,
                                         std::string(name) + std::string(300, 'x'), Source::recent,
                                         ConfidenceTier::low, true);
    }
    struct Case {
        double screenWidth;
        std::size_t chips;  // what is left of the three
        bool shortened;     // their labels shorter than a chip's own maximum
    };
    for (const auto& c : {Case{1440, 3, true}, Case{900, 2, true}, Case{800, 1, false}}) {
        screens.frames = {{0, 0, c.screenWidth, 900}};
        controller.show(state, {20, 200, 600, 400}, Edge::top);
        const auto& layout = main().renderedLayout;
        const double barWidth = main().frame().width;
        SCOPED_TRACE(c.screenWidth);
        EXPECT_LE(layout.width, barWidth);
        for (const char* id : {"menu:ruleActions", "hide"}) {
            ASSERT_NE(layout.frame(id), nullptr) << id;
            EXPECT_LE(layout.frame(id)->x + layout.frame(id)->width, barWidth) << id;
        }
        ASSERT_EQ(main().renderedRow->chips.size(), c.chips);
        ASSERT_EQ(main().renderedRow->pills.size(), 1u);  // the suggestion stays
        EXPECT_EQ(main().renderedRow->chips[0].folder.path, "/Users/me/first");
        EXPECT_EQ(main().renderedRow->chips[0].maxLabelWidth < 138, c.shortened);
        controller.hide();
    }

    // Moved onto a wider screen, the row is fitted anew and the chips come back.
    screens.frames = {{0, 0, 800, 900}, {800, 0, 1440, 900}};
    controller.show(state, {20, 200, 600, 400}, Edge::top);
    EXPECT_EQ(main().renderedRow->chips.size(), 1u);
    controller.reposition({900, 200, 600, 400});
    EXPECT_EQ(main().renderedRow->chips.size(), 3u);
}

TEST_F(DockedFloatingHUDControllerTest, ClicksAndMenusRaiseActionsForTheShownDialog) {
    state.finderWindows = {{"/Users/me/a", "A", 0}};
    controller.show(state, dialog, Edge::top);
    main().events.clicked(main().renderedRow->chips[0].action);
    const auto entries = main().events.menuEntries(HUDMenuKind::ruleActions);
    entries.back().asItem()->action();
    EXPECT_EQ(actions,
              (std::vector<HUDAction>{HUDAction::jump(state.panelID, "/Users/me/a", Source::recent),
                                      HUDAction::openSettings()}));
    EXPECT_EQ(main().events.menuEntries(HUDMenuKind::finderWindows).size(), 1u);
}

TEST_F(DockedFloatingHUDControllerTest, ReleasingTheControllerRemovesItsMonitors) {
    {
        DockedFloatingHUDController other(loop, {windows, measurer, screens, keys, probe});
        other.show(state, dialog, Edge::top);
        EXPECT_EQ(keys.installedGlobal(), 1u);
        EXPECT_EQ(screens.observerCount(), 1u);
    }
    EXPECT_EQ(keys.installedGlobal() + keys.installedLocal(), 0u);
    EXPECT_EQ(screens.observerCount(), 0u);
    loop.runUntilIdle();  // its deferred relayout finds it gone
}

TEST_F(DockedFloatingHUDControllerTest, SnapshotsWithAndWithoutASimulatedHover) {
    controller.show(withStatus("Jumped"), dialog, Edge::top);
    EXPECT_TRUE(controller.captureSnapshot("/out/bar.png"));
    ASSERT_EQ(windows.snapshots.size(), 1u);
    EXPECT_FALSE(windows.snapshots[0].withPreview);

    EXPECT_TRUE(controller.captureSnapshot("/out/hover.png", "/Users/me/Projects"));
    ASSERT_EQ(windows.snapshots.size(), 2u);
    EXPECT_TRUE(windows.snapshots[1].withPreview);
    EXPECT_EQ(windows.snapshots[1].preview,
              (HUDHoverPreview{"folder.fill", "~/Projects", "Click to jump · Alt+Super+1", false}));
    // The simulated hover stays until the pointer moves.
    EXPECT_EQ(controller.viewModel().activeHoverID(), "qa-hover");

    windows.snapshotSucceeds = false;
    EXPECT_FALSE(controller.captureSnapshot("/out/bar.png"));
}

}  // namespace
}  // namespace wayrune
