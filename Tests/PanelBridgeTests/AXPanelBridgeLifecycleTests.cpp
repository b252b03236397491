#include "BridgeFixture.hpp"

#include <gmock/gmock.h>

#include "WayruneCore/Permissions.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::bridgetest {
namespace {

using LifecycleTest = BridgeFixture;

TEST_F(LifecycleTest, StartNeedsAccessibilityTrustAndIsIdempotent) {
    world.trusted = false;
    makeBridge();
    try {
        bridge->start();
        FAIL() << "start succeeded without trust";
    } catch (const WayruneError& error) {
        EXPECT_EQ(error.kind(), WayruneError::Kind::permissionDenied);
        EXPECT_EQ(error.permission(), PermissionKind::accessibility);
    }
    EXPECT_FALSE(bridge->isRunning());
    EXPECT_EQ(world.observerCount(), 0u);

    world.trusted = true;
    bridge->start();
    const auto observers = world.observerCount();
    EXPECT_TRUE(bridge->isRunning());
    EXPECT_GT(observers, 0u);
    EXPECT_NO_THROW(bridge->start());
    EXPECT_EQ(world.observerCount(), observers);
}

TEST_F(LifecycleTest, ReportsADialogAfterItsObserversAreInPlaceWithAScreenFrame) {
    const auto d = dialog(editor, {.folder = folders.path("Start"), .filename = "notes.txt"});
    makeBridge();
    bool observedWhenReported = false;
    bridge->setEventHandler([&](const PanelEvent& event) {
        events.push_back(event);
        if (event.get<PanelEvent::Appeared>())
            observedWhenReported = world.isRegistered(d.root, "AXMoved") &&
                                   world.isRegistered(d.nameField, "AXValueChanged");
    });
    start();

    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 1u);
    const auto& info = appeared.front().panel;
    EXPECT_TRUE(observedWhenReported);
    EXPECT_EQ(info.action, PanelActionType::save);
    EXPECT_EQ(info.host.pid, editor);
    EXPECT_FALSE(info.servicePID);
    EXPECT_FALSE(info.isSheet);
    // Top-left origin at y 100 on a 1080-point display: the bottom edge is 480 points up.
    EXPECT_EQ(info.frame, (PanelRect{200, 480, 800, 500}));
    EXPECT_EQ(info.currentDirectory, folders.path("Start"));
    EXPECT_EQ(info.initialFilename, "notes.txt");
    EXPECT_EQ(bridge->activePanel(), info);
    EXPECT_EQ(bridge->recentKnownDirectories().front(), folders.path("Start"));
}

TEST_F(LifecycleTest, ABurstOfNotificationsCostsOnePassAndALongerRequestDoesNotDelayIt) {
    const auto d = dialog(editor, {.folder = folders.path("Start")});
    start();
    events.clear();

    world.moveNode(d.root, AXRect{210, 100, 800, 500});
    loop.advance(0.01);
    world.moveNode(d.root, AXRect{220, 100, 800, 500});
    loop.advance(0.01);
    bridge->scheduleRescan(0.05);  // pending already: neither moved nor replaced
    world.moveNode(d.root, AXRect{230, 100, 800, 500});
    loop.advance(0.021);  // just past the first notification's 0.04 s

    const auto moves = eventsOf<PanelEvent::FrameChanged>();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.front().frame.x, 230);
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());
}

TEST_F(LifecycleTest, PollIntervalFollowsWhatIsWatched) {
    // Only the last host application is watched, and it is observed: the long interval.
    start();
    EXPECT_EQ(bridge->currentPollInterval(), 6.0);

    // A dialog: the short interval.
    dialog(editor, {.folder = folders.path("Start")});
    loop.advance(0.1);
    EXPECT_EQ(bridge->currentPollInterval(), 0.5);

    // A tuning without a usable interval stops polling instead of failing the pass.
    bridge->setTuning({.activePollInterval = 0});
    bridge->rescan();
    EXPECT_FALSE(bridge->cleanupBox().hasPollTimer());
    EXPECT_TRUE(bridge->isRunning());
}

TEST_F(LifecycleTest, PollIntervalIsLongWithNothingKnownAndMiddleForAnUnobservableHost) {
    world.deactivateAll();
    makeBridge({}, false);
    start();
    EXPECT_EQ(bridge->watchedProcessCount(), 0);
    EXPECT_EQ(bridge->currentPollInterval(), 6.0);
    bridge->stop();

    AXWorld::ProcessOptions closed;
    closed.accessible = false;
    const auto locked = world.launch("com.example.locked", "Locked", closed);
    world.activate(locked);
    makeBridge();
    start();
    ASSERT_EQ(bridge->lastHostApp()->pid, locked);
    EXPECT_FALSE(bridge->observedPIDs().contains(locked));
    EXPECT_EQ(bridge->currentPollInterval(), 1.5);
}

TEST_F(LifecycleTest, ValueChangesCauseRescansOnlyForTrackedDialogsOutsideTheBridgesOwnInput) {
    const auto other = world.launch("com.example.other", "Other");
    const auto field = world.add(other, 0, {.role = "AXTextField", .value = "x"});
    const auto d = dialog(editor, {.folder = folders.path("Start")});
    start();
    const auto id = onlyAppearedID();

    // A text field of a process without a dialog: nothing.
    bridge->handleObservation({other, "AXValueChanged", AXNodeRef::element(field)});
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());

    // The dialog's name field while a jump's input is suppressed: no typing recorded, no pass.
    bridge->typing().beginSuppression(clock.now());
    bridge->handleObservation({editor, "AXValueChanged", AXNodeRef::element(d.nameField)});
    EXPECT_TRUE(bridge->typing().textActivity.empty()) << "inside the suppression";
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());
    bridge->typing().endSuppression(clock.now());

    // The name the dialog came up with, reported late by its toolkit: nobody's typing.
    clock.advance(1);
    bridge->handleObservation({editor, "AXValueChanged", AXNodeRef::element(d.nameField)});
    EXPECT_TRUE(bridge->typing().textActivity.empty()) << "the name it came up with";

    world.setAttribute(d.nameField, "AXValue", AXText{"Report 2.txt"});
    bridge->handleObservation({editor, "AXValueChanged", AXNodeRef::element(d.nameField)});
    EXPECT_EQ(bridge->typing().textActivity.at(editor), clock.now());
    EXPECT_TRUE(bridge->cleanupBox().hasDebounceTimer());
    EXPECT_TRUE(bridge->machine().panel(id));
}

TEST_F(LifecycleTest, NotificationsFromADialogUnderAJumpAreIgnoredEntirely) {
    dialog(editor, {.folder = folders.path("Start")});
    start();
    bridge->jumpsInProgress().insert(onlyAppearedID());

    const auto window = documentWindow(editor);
    bridge->handleObservation({editor, "AXWindowCreated", AXNodeRef::element(window)});
    bridge->handleObservation({editor, "AXMoved", AXNodeRef::element(window)});
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());

    // Nor does a pass run while the jump does, not even to touch the poll timer.
    bridge->setTuning({.activePollInterval = 0.25});
    bridge->rescan();
    EXPECT_EQ(bridge->currentPollInterval(), 0.5);
    bridge->jumpsInProgress().clear();
}

// Nobody confirmed either dialog: the Open is dismissed at once, the Save once no file
// has appeared for it.
TEST_F(LifecycleTest, AQuittingHostDismissesItsDialogsUnconfirmedThenRescansOnce) {
    const auto window = documentWindow(editor);
    dialog(editor, {.folder = folders.path("Start"), .frame = {200, 100, 800, 500}});
    dialog(editor, {.save = false,
                    .folder = folders.path("Other"),
                    .frame = {300, 150, 700, 400},
                    .sheetOf = window});
    start();
    const auto appeared = eventsOf<PanelEvent::Appeared>();
    ASSERT_EQ(appeared.size(), 2u);
    events.clear();

    bridge->processTerminated(editor);
    EXPECT_TRUE(bridge->cleanupBox().hasDebounceTimer());
    EXPECT_TRUE(bridge->activePanels().empty());
    world.terminate(editor);
    loop.advance(5);

    // Both appeared in one pass, so either may come first.
    const auto& save =
        appeared[0].panel.action == PanelActionType::save ? appeared[0] : appeared[1];
    EXPECT_THAT(events, ::testing::UnorderedElementsAre(
                            PanelEvent::awaitingSave(save.panel.id),
                            PanelEvent::dismissed(appeared[0].panel.id, false,
                                                  appeared[0].panel.currentDirectory),
                            PanelEvent::dismissed(appeared[1].panel.id, false,
                                                  appeared[1].panel.currentDirectory)));
}

TEST_F(LifecycleTest, StopEmitsNothingAndAStartReportsTheDialogsAgain) {
    dialog(editor, {.folder = folders.path("Start")});
    start();
    const auto first = onlyAppearedID();
    events.clear();

    bridge->stop();
    loop.advance(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(bridge->isRunning());
    EXPECT_EQ(bridge->currentPollInterval(), 0);
    EXPECT_EQ(world.observerCount(), 0u);
    EXPECT_FALSE(bridge->cleanupBox().hasPollTimer());
    EXPECT_FALSE(bridge->recentKnownDirectories().empty()) << "known folders stay";

    start();
    const auto again = onlyAppearedID();
    EXPECT_NE(again, first);
}

TEST_F(LifecycleTest, SelfDemoFlagWatchesThisProgramOnceAndOnlyOnChange) {
    const auto demo = dialog(ownPID, {.folder = folders.path("Start")});
    start();
    EXPECT_TRUE(events.empty()) << "this program's dialogs are not watched by default";

    bridge->setSelfDemoPanelActive(true);
    EXPECT_TRUE(bridge->observedPIDs().contains(ownPID));
    EXPECT_TRUE(bridge->cleanupBox().hasDebounceTimer());
    loop.advance(0.05);
    const auto id = onlyAppearedID();
    ASSERT_TRUE(bridge->activePanel());
    EXPECT_EQ(bridge->activePanel()->host.pid, ownPID);

    bridge->setSelfDemoPanelActive(true);
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());
    static_cast<void>(demo);
    static_cast<void>(id);
}

TEST_F(LifecycleTest, NewWindowContentWithoutADialogIsLookedAtOnceMore) {
    start();
    const auto window = documentWindow(editor);
    world.announceWindow(window);
    loop.advance(0.04);  // the debounced pass finds nothing and asks for one more
    EXPECT_TRUE(bridge->cleanupBox().hasDebounceTimer());
    loop.advance(0.15);  // which finds nothing again and asks for no further pass
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());

    // A pass that finds the dialog asks for none.
    dialog(editor, {.folder = folders.path("Start"), .sheetOf = window});
    loop.advance(0.04);
    onlyAppearedID();
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());
}

TEST(SystemBridge, RefusesToStartWithoutAnAccessibilityInterface) {
    VirtualLoop loop;
    AXPanelBridge bridge(loop, loop.clock());
    EXPECT_THROW(bridge.start(), WayruneError);
    EXPECT_FALSE(bridge.isRunning());
    EXPECT_TRUE(bridge.probePanels().empty());
}

}  // namespace
}  // namespace wayrune::bridgetest
