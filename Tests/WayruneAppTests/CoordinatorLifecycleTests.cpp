// Start, stop, pause, the Accessibility poll, settings changes, application switches,
// frame and folder events, and handing the bar over when the focused dialog goes.

#include <gtest/gtest.h>

#include "Support/WayruneApp/CoordinatorHarness.hpp"

namespace wayrune {
namespace {

struct LifecycleTest : ::testing::Test {
    LifecycleTest() {
        h.provider.capture.returns(h.browserSnapshot());
        h.memory.resolveReply.returns(
            CoordinatorHarness::matched("/Users/me/Projects", ConfidenceTier::medium));
    }
    CoordinatorHarness h;
};

TEST_F(LifecycleTest, StartInstallsOneOfEachAndReportsTheState) {
    h.bridge.running = true;
    auto& coordinator = h.make();
    int stateChanges = 0;
    coordinator.onStateChanged = [&] { ++stateChanges; };
    coordinator.start();
    coordinator.start();
    EXPECT_TRUE(coordinator.isRunning());
    EXPECT_TRUE(h.bridge.hasEventHandler());
    EXPECT_TRUE(h.hud.hasActionHandler());
    EXPECT_EQ(h.workspace.observerCount(), 1U);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_TRUE(h.store->isServiceRunning.get());

    coordinator.stop();
    EXPECT_FALSE(coordinator.isRunning());
    EXPECT_FALSE(h.bridge.hasEventHandler());
    EXPECT_FALSE(h.hud.hasActionHandler());
    EXPECT_EQ(h.workspace.observerCount(), 0U);
    EXPECT_EQ(h.bridge.stopCalls, 1);
    EXPECT_FALSE(h.store->isServiceRunning.get());
    EXPECT_EQ(stateChanges, 3);
}

TEST_F(LifecycleTest, VerboseLinesAreWrittenOnlyWhenVerboseLoggingIsOn) {
    h.bridge.running = true;
    h.make().start();
    EXPECT_TRUE(h.debugLines.empty());
    h.changeSettings([](AppSettings& s) { s.verboseLogging = true; });
    h.coordinator->start();
    EXPECT_EQ(h.debugLines,
              std::vector<std::string>{"Coordinator started (panelBridge running=true)"});
}

TEST_F(LifecycleTest, APrivateCaptureIsLoggedWithoutItsContent) {
    auto privatePage = h.browserSnapshot("https://secret.example.com/inbox");
    privatePage.isPrivate = true;
    h.provider.capture.returns(privatePage);
    h.makeRunning();
    h.changeSettings([](AppSettings& s) { s.verboseLogging = true; });
    h.appear(h.panel());
    h.settle();
    ASSERT_FALSE(h.debugLines.empty());
    for (const auto& line : h.debugLines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    EXPECT_NE(std::find(h.debugLines.begin(), h.debugLines.end(),
                        "Context captured: private window (details redacted)"),
              h.debugLines.end());
}

TEST_F(LifecycleTest, DeniedAccessibilityPollsUntilGrantedThenStarts) {
    h.bridge.startError = WayruneError::permissionDenied(PermissionKind::accessibility);
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::denied;
    auto& coordinator = h.make();
    coordinator.start();
    EXPECT_TRUE(coordinator.needsAccessibilityPermission());
    EXPECT_TRUE(coordinator.isPollingForAccessibility());
    h.loop.advance(2.0);
    h.settle();
    EXPECT_EQ(h.permissions.stateCalls.size(), 1U);
    EXPECT_FALSE(coordinator.isRunning());

    h.bridge.startError.reset();
    h.bridge.running = true;
    h.permissions.states[PermissionKind::accessibility] = PermissionGrantState::granted;
    h.loop.advance(2.0);
    h.settle();
    EXPECT_TRUE(coordinator.isRunning());
    EXPECT_FALSE(coordinator.needsAccessibilityPermission());
    EXPECT_FALSE(coordinator.isPollingForAccessibility());
    EXPECT_GE(h.permissions.reportCalls.size(), 1U);  // the store refreshed its permissions
}

TEST_F(LifecycleTest, PausingCancelsThePollAndResumingStartsAgain) {
    h.bridge.startError = WayruneError::permissionDenied(PermissionKind::accessibility);
    auto& coordinator = h.make();
    int stateChanges = 0;
    coordinator.onStateChanged = [&] { ++stateChanges; };
    coordinator.start();
    coordinator.setPaused(true);
    coordinator.setPaused(true);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_FALSE(coordinator.isPollingForAccessibility());
    h.loop.advance(10);
    EXPECT_TRUE(h.permissions.stateCalls.empty());

    h.bridge.startError.reset();
    h.bridge.running = true;
    coordinator.setPaused(false);
    EXPECT_EQ(stateChanges, 4);  // once inside start, once for the resume
    EXPECT_TRUE(coordinator.isRunning());
    EXPECT_FALSE(coordinator.isPaused());
}

TEST_F(LifecycleTest, StartWhilePausedDoesNotStartTheBridge) {
    auto& coordinator = h.make();
    coordinator.setPaused(true);
    coordinator.start();
    EXPECT_EQ(h.bridge.startCalls, 0);
    EXPECT_TRUE(h.bridge.hasEventHandler());
    EXPECT_TRUE(h.store->isServicePaused.get());
}

TEST_F(LifecycleTest, FrameAndFolderEventsUpdateTheSession) {
    h.makeRunning();
    h.appear(h.panel(1));
    h.settle();
    const Uuid id = CoordinatorHarness::panelID(1);
    h.bridge.emit(PanelEvent::frameChanged(id, PanelRect{1, 2, 3, 4}));
    h.bridge.emit(PanelEvent::directoryChanged(id, ""));
    h.settle();
    const auto* session = h.coordinator->sessions().find(id);
    EXPECT_EQ(session->panelInfo.frame, (PanelRect{1, 2, 3, 4}));
    EXPECT_EQ(h.hud.repositions, (std::vector<PanelRect>{PanelRect{1, 2, 3, 4}}));
    EXPECT_TRUE(session->directoryChanged);
    EXPECT_FALSE(session->currentDirectory);

    h.appear(h.panel(2));
    h.settle();
    h.bridge.emit(PanelEvent::frameChanged(id, PanelRect{5, 6, 7, 8}));
    h.settle();
    EXPECT_EQ(h.hud.repositions.size(), 1U) << "a dialog that is not focused moved the bar";
}

TEST_F(LifecycleTest, ApplicationSwitchesHideAndRestoreTheBar) {
    h.makeRunning();
    h.appear(h.panel(1));
    h.settle();
    ASSERT_TRUE(h.hud.isVisible());
    h.workspace.activate(555, "org.example.Other");
    h.settle();
    EXPECT_FALSE(h.hud.isVisible());
    h.workspace.activate(CoordinatorHarness::hostPID, "com.google.Chrome");
    h.settle();
    EXPECT_TRUE(h.hud.isVisible());
    h.workspace.activate(std::nullopt, std::nullopt);
    h.settle();
    EXPECT_FALSE(h.hud.isVisible());
}

TEST_F(LifecycleTest, SettingsChangesRedockTheFocusedBar) {
    h.makeRunning();
    h.appear(h.panel(1));
    h.settle();
    const std::size_t shows = h.hud.shows.size();
    h.changeSettings([](AppSettings& s) { s.hudEdge = AppSettings::HUDEdge::top; });
    ASSERT_EQ(h.hud.shows.size(), shows + 1);
    EXPECT_EQ(h.hud.shows.back().edge, AppSettings::HUDEdge::top);
}

TEST_F(LifecycleTest, DetachingTheFocusedDialogHandsTheBarToAnotherOfTheApplication) {
    h.makeRunning();
    h.appear(h.panel(1));
    h.settle();
    h.appear(h.panel(2));
    h.settle();
    ASSERT_EQ(h.coordinator->focusedPanelID(), CoordinatorHarness::panelID(2));
    h.bridge.emit(PanelEvent::dismissed(CoordinatorHarness::panelID(2), false, std::nullopt));
    h.settle();
    EXPECT_EQ(h.coordinator->focusedPanelID(), CoordinatorHarness::panelID(1));
    ASSERT_TRUE(h.hud.isVisible());
    EXPECT_EQ(h.hud.currentState()->panelID, CoordinatorHarness::panelID(1));

    h.frontmostPID.reset();
    h.bridge.emit(PanelEvent::dismissed(CoordinatorHarness::panelID(1), false, std::nullopt));
    h.settle();
    EXPECT_FALSE(h.coordinator->focusedPanelID());
    EXPECT_FALSE(h.hud.isVisible());
}

TEST_F(LifecycleTest, SettingsActionsOpenTheSettings) {
    h.makeRunning();
    h.hud.perform(HUDAction::openSettings());
    h.hud.perform(HUDAction::openWeChatOCRSetup());
    h.settle();
    EXPECT_EQ(h.openSettingsCalls, 1);
    EXPECT_EQ(h.openedSections, std::vector<SettingsSection>{SettingsSection::preferences});
}

TEST_F(LifecycleTest, RecognitionSetupWithoutASectionCallbackSelectsTheSection) {
    h.withSectionCallback = false;
    h.makeRunning();
    h.hud.perform(HUDAction::openWeChatOCRSetup());
    h.settle();
    EXPECT_EQ(h.store->selectedSection.get(), SettingsSection::preferences);
    EXPECT_EQ(h.openSettingsCalls, 1);
}

TEST_F(LifecycleTest, RecognitionIsPreparedForARunningMessenger) {
    h.workspace.running = {"com.tencent.xinWeChat"};
    h.make();
    h.changeSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    h.bridge.running = true;
    h.coordinator->start();
    EXPECT_EQ(h.preparedOCR, std::vector<std::string>{"com.tencent.xinWeChat"});
}

}  // namespace
}  // namespace wayrune
