// Learning when a dialog closes: what a confirmed dialog teaches, what it never teaches,
// and captures that finish after the dialog began to close.

#include <gtest/gtest.h>

#include <functional>

#include "Support/WayruneApp/CoordinatorHarness.hpp"

namespace wayrune {
namespace {

const HostAppInfo weChat{"com.tencent.xinWeChat", "WeChat", 300};

struct LearningTest : ::testing::Test {
    LearningTest() {
        h.provider.capture.returns(h.browserSnapshot());
        h.memory.recordSelectionReply.returns(MemoryRule{});
    }

    void confirm(int number, std::optional<std::string> folder) {
        h.bridge.emit(
            PanelEvent::dismissed(CoordinatorHarness::panelID(number), true, std::move(folder)));
    }

    ActivePanelInfo messengerPanel(PanelActionType action = PanelActionType::save) const {
        ActivePanelInfo info = h.panel(1, action);
        info.host = weChat;
        return info;
    }

    ContextSnapshot recognizedChat(double capturedAt) const {
        ContextSnapshot snapshot;
        snapshot.app = weChat;
        snapshot.category = AppCategory::instantMessaging;
        snapshot.contactName = "Alice";
        snapshot.primaryKey = ContextKey::contact("Alice", weChat.bundleID);
        snapshot.captureMethod = "ocr";
        snapshot.capturedAt = capturedAt;
        return snapshot;
    }

    void waitForBlockedCapture() {
        for (int round = 0; round < 2000 && h.provider.capture.blockedCount() == 0; ++round) {
            h.loop.runUntilIdle();
            h.loop.waitForPost(0.01);
        }
        ASSERT_EQ(h.provider.capture.blockedCount(), 1U);
        h.loop.runUntilIdle();
    }

    CoordinatorHarness h;
};

TEST_F(LearningTest, AConfirmedSaveTeachesItsFinalFolder) {
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    confirm(1, "/Users/me/Reports/");
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_EQ(h.memory.recordCalls[0].folderPath, "/Users/me/Reports");
    EXPECT_EQ(h.memory.recordCalls[0].action, PanelActionType::save);
    EXPECT_EQ(h.memory.recordCalls[0].snapshot, h.browserSnapshot());
    EXPECT_TRUE(h.coordinator->sessions().empty());
}

struct RefusalCase {
    const char* name;
    std::function<void(LearningTest&)> arrange;
    std::optional<std::string> finalFolder = "/Users/me/Reports";
    bool confirmed = true;
};

class NothingLearned : public LearningTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(NothingLearned, StoreIsNotAsked) {
    const auto& row = GetParam();
    row.arrange(*this);
    if (!h.coordinator) {
        h.makeRunning();
    }
    h.appear(h.panel());
    h.settle();
    h.bridge.emit(
        PanelEvent::dismissed(CoordinatorHarness::panelID(), row.confirmed, row.finalFolder));
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NothingLearned,
    ::testing::Values(RefusalCase{"Cancelled", [](LearningTest&) {}, "/Users/me/Reports", false},
                      RefusalCase{"NoFinalFolder", [](LearningTest&) {}, std::nullopt},
                      RefusalCase{"EmptyFinalFolder", [](LearningTest&) {}, ""},
                      RefusalCase{"PrivateWindow",
                                  [](LearningTest& t) {
                                      auto snapshot = t.h.browserSnapshot();
                                      snapshot.isPrivate = true;
                                      t.h.provider.capture.returns(snapshot);
                                  }},
                      RefusalCase{"LearningOff",
                                  [](LearningTest& t) {
                                      t.h.makeRunning();
                                      t.h.changeSettings(
                                          [](AppSettings& s) { s.learnAutomatically = false; });
                                  }},
                      RefusalCase{"StorageSafeMode",
                                  [](LearningTest& t) { t.h.storageDegraded = true; }},
                      RefusalCase{"OwnDemoDialog",
                                  [](LearningTest& t) {
                                      auto snapshot = t.h.browserSnapshot();
                                      snapshot.app.bundleID = "com.wayrune.app";
                                      snapshot.category = AppCategory::other;
                                      t.h.provider.capture.returns(snapshot);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearningTest, TheDemoDialogOfThisApplicationTeachesNothing) {
    h.makeRunning();
    ActivePanelInfo demo = h.panel();
    demo.host = HostAppInfo{"com.wayrune.app", "Wayrune", 4242};
    ContextSnapshot snapshot;
    snapshot.app = demo.host;
    snapshot.captureMethod = "appOnly";
    h.provider.capture.returns(snapshot);
    h.appear(demo);
    h.settle();
    confirm(1, "/Users/me/Reports");
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

TEST_F(LearningTest, PausingBeforeTheStoreCallStopsTheLearning) {
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    confirm(1, "/Users/me/Reports");
    // Runs after the dismissal has started the learning task and before that task runs.
    h.loop.post([this] { h.coordinator->setPaused(true); });
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

TEST_F(LearningTest, TheResultIsLoggedOnlyWhenVerboseLoggingWasOnAtTheConfirmation) {
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    confirm(1, "/Users/me/Reports");
    // Runs after the dismissal has started the learning task and before that task runs.
    h.loop.post([this] { h.changeSettings([](AppSettings& s) { s.verboseLogging = true; }); });
    h.settle();
    EXPECT_EQ(std::count(h.debugLines.begin(), h.debugLines.end(),
                         "Recorded selection (action=save, saved=true)"),
              0);

    h.appear(h.panel(2));
    h.settle();
    confirm(2, "/Users/me/Reports");
    h.settle();
    EXPECT_EQ(std::count(h.debugLines.begin(), h.debugLines.end(),
                         "Recorded selection (action=save, saved=true)"),
              1);
}

TEST_F(LearningTest, AnOpenSettingsWindowReloadsItsRules) {
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    h.store->isSettingsWindowOpen = true;
    confirm(1, "/Users/me/Reports");
    h.settle();
    EXPECT_NE(std::find(h.memory.calls.begin(), h.memory.calls.end(), "allRules"),
              h.memory.calls.end());
}

TEST_F(LearningTest, AwaitingSaveWithLearningOffDropsEverything) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    waitForBlockedCapture();
    h.changeSettings([](AppSettings& s) { s.learnAutomatically = false; });
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    h.provider.capture.hold(false);
    h.settle();
}

// The messenger's title recognition is still reading when the Save dialog closes: the
// folder is learned for the chat once the recognition ends, if it describes the moment of
// closing.
struct LateCaptureCase {
    const char* name;
    double captureDelay;  // seconds after the dialog began to close
    bool learned;
};

class LateRecognition : public LearningTest,
                        public ::testing::WithParamInterface<LateCaptureCase> {};

TEST_P(LateRecognition, FillsThePendingSave) {
    h.makeRunning();
    h.changeSettings([](AppSettings& s) { s.enableWeChatOCR = true; });
    h.provider.capture.hold();
    h.appear(messengerPanel());
    waitForBlockedCapture();
    const double closedAt = h.clock.now();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    ASSERT_TRUE(h.coordinator->pendingSaves().contains(CoordinatorHarness::panelID()));
    ASSERT_TRUE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    confirm(1, "/Users/me/Photos");
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.memory.recordCalls.empty());

    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(recognizedChat(closedAt + GetParam().captureDelay));
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), GetParam().learned ? 1U : 0U);
    if (GetParam().learned) {
        EXPECT_EQ(h.memory.recordCalls[0].action, PanelActionType::save);
        EXPECT_EQ(h.memory.recordCalls[0].folderPath, "/Users/me/Photos");
        EXPECT_EQ(h.memory.recordCalls[0].snapshot.primaryKey,
                  ContextKey::contact("Alice", weChat.bundleID));
    }
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
    EXPECT_TRUE(h.hud.shows.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, LateRecognition,
                         ::testing::Values(LateCaptureCase{"CapturedBeforeClosing", 0, true},
                                           LateCaptureCase{"CapturedAfterClosing", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading a browser's tab over the accessibility bus can take longer than a quick click
// on Save: the capture goes on, and its site is learned with the folder once it ends.
TEST_F(LearningTest, ASaveClickedWhileTheBrowserIsStillReadIsLearnedOnceTheCaptureEnds) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    waitForBlockedCapture();
    const double closedAt = h.clock.now();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    ASSERT_TRUE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    confirm(1, "/Users/me/Reports");
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.memory.recordCalls.empty());

    h.provider.capture.hold(false);
    auto snapshot = h.browserSnapshot();
    snapshot.capturedAt = closedAt;
    h.provider.capture.releaseNext(snapshot);
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_EQ(h.memory.recordCalls[0].folderPath, "/Users/me/Reports");
    EXPECT_EQ(h.memory.recordCalls[0].snapshot.primaryKey, snapshot.primaryKey);
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
}

// The click on Save did not save after all (the dialog asked something and the user
// cancelled): the capture is ended and nothing is learned.
TEST_F(LearningTest, ASaveClickedWhileTheBrowserIsStillReadButThenCancelledLearnsNothing) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    waitForBlockedCapture();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    h.bridge.emit(PanelEvent::dismissed(CoordinatorHarness::panelID(), false, "/Users/me/Reports"));
    h.loop.runUntilIdle();
    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

// The user saves the moment the dialog appears, while the window's context is still being
// read: the Save waits for that capture, which ends after the close, and is learned under it.
TEST_F(LearningTest, ASaveClosedBeforeItsCaptureEndedIsLearnedOnceItEnds) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    waitForBlockedCapture();
    const double closedAt = h.clock.now();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    ASSERT_TRUE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    confirm(1, "/Users/me/Reports");
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.memory.recordCalls.empty());

    h.clock.advance(1);
    auto late = h.browserSnapshot();
    ASSERT_GT(late.capturedAt, closedAt);
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(late);
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_EQ(h.memory.recordCalls[0].folderPath, "/Users/me/Reports");
    EXPECT_EQ(h.memory.recordCalls[0].snapshot.primaryKey, late.primaryKey);
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
    EXPECT_TRUE(h.hud.shows.empty());
}

TEST_F(LearningTest, AnOpenDialogConfirmedBeforeItsCaptureIsLearnedAsOpen) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel(1, PanelActionType::open));
    waitForBlockedCapture();
    confirm(1, "/Users/me/Reports");
    h.loop.runUntilIdle();
    EXPECT_TRUE(h.coordinator->sessions().empty());
    h.clock.advance(1);  // the capture ends after the dialog closed
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_EQ(h.memory.recordCalls[0].action, PanelActionType::open);
}

TEST_F(LearningTest, AnUnrecordableSnapshotAtAwaitingSaveLearnsNothing) {
    auto keyless = h.browserSnapshot();
    keyless.primaryKey.reset();
    h.provider.capture.returns(keyless);
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.settle();
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
    confirm(1, "/Users/me/Reports");
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

TEST_F(LearningTest, ARecordableSnapshotAtAwaitingSaveIsLearnedOnConfirmation) {
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    h.bridge.emit(PanelEvent::awaitingSave(CoordinatorHarness::panelID()));
    h.settle();
    EXPECT_TRUE(h.coordinator->pendingSaves().contains(CoordinatorHarness::panelID()));
    EXPECT_TRUE(h.coordinator->sessions().empty());
    confirm(1, "/Users/me/Reports");
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_TRUE(h.coordinator->pendingSaves().empty());
}

TEST_F(LearningTest, DestroyingTheCoordinatorWhileACaptureIsAwaitedLearnsNothing) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel(1, PanelActionType::open));
    waitForBlockedCapture();
    confirm(1, "/Users/me/Reports");
    h.loop.runUntilIdle();
    h.coordinator.reset();
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    EXPECT_TRUE(h.memory.recordCalls.empty());
}

}  // namespace
}  // namespace wayrune
