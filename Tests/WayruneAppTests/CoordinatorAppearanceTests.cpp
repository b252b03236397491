// A dialog appears: capture, resolution, automatic jump, bar and lists, and what happens
// when the world changes while the processing waits at each of its suspension points.

#include <gtest/gtest.h>

#include <functional>

#include "Support/WayruneApp/CoordinatorHarness.hpp"

namespace wayrune {
namespace {

const std::string projects = "/Users/me/Projects";

UndoEntry undoFrom(std::string previous) {
    UndoEntry undo;
    undo.previousDirectory = std::move(previous);
    undo.jumpedTo = projects;
    return undo;
}

struct AppearanceTest : ::testing::Test {
    AppearanceTest() {
        h.provider.capture.returns(h.browserSnapshot());
        h.memory.resolveReply.returns(CoordinatorHarness::matched(projects, ConfidenceTier::high));
        h.bridge.jumps.returns(
            JumpOutcome::succeeded(projects, undoFrom("/Users/me/Downloads"), true));
    }

    // Runs the loop (and waits for the worker) until `done` holds.
    void driveUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 2000 && !done(); ++round) {
            h.loop.runUntilIdle();
            if (!done()) {
                h.loop.waitForPost(0.01);
            }
        }
        ASSERT_TRUE(done()) << "the processing never got there";
    }

    CoordinatorHarness h;
};

TEST_F(AppearanceTest, StrongMatchJumpsShowsTheBarAndFillsTheLists) {
    h.memory.recentFoldersReply.returns(
        {FolderCandidate("/Users/me/Reports", std::nullopt, FolderCandidate::Source::recent,
                         ConfidenceTier::low, true)});
    h.finder.windows.returns({FinderWindowInfo{"/Users/me/Photos", "Photos", 0}});
    h.makeRunning();
    h.appear(h.panel());
    h.settle();

    ASSERT_EQ(h.bridge.jumpCalls.size(), 1U);
    EXPECT_EQ(h.bridge.jumpCalls[0],
              (FakePanelBridge::JumpCall{CoordinatorHarness::panelID(), projects, true, true}));
    ASSERT_EQ(h.hud.shows.size(), 1U);
    const HUDState& shown = h.hud.shows[0].state;
    EXPECT_EQ(shown.decision, TriggerDecision::autoJump);
    EXPECT_EQ(shown.statusMessage, "Auto-jumped to Projects · Filename protected");
    EXPECT_FALSE(shown.statusIsWarning);
    EXPECT_TRUE(shown.canUndo);
    EXPECT_EQ(shown.contextLabel, "docs.example.com");
    EXPECT_EQ(shown.contextKey, ContextKey::domain("docs.example.com"));
    EXPECT_EQ(shown.suggestedPathPrefix, "docs.example.com/guide");
    EXPECT_EQ(h.store->autoJumpsCount.get(), 1);
    EXPECT_EQ(h.memory.recentFolderLimits, std::vector<std::int64_t>{4});

    const auto final = h.hud.currentState();
    ASSERT_TRUE(final);
    ASSERT_EQ(final->recentFolders.size(), 1U);
    EXPECT_EQ(final->recentFolders[0].path, "/Users/me/Reports");
    ASSERT_EQ(final->finderWindows.size(), 1U);
    EXPECT_EQ(h.coordinator->sessions().find(CoordinatorHarness::panelID())->currentDirectory,
              projects);
    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
}

TEST_F(AppearanceTest, IgnoredDialogsAndAllSwitchesOff) {
    h.makeRunning();
    auto noBundle = h.panel(1);
    noBundle.host.bundleID.clear();
    h.appear(noBundle);
    auto unknown = h.panel(2, PanelActionType::unknown);
    h.appear(unknown);
    h.settle();
    EXPECT_TRUE(h.coordinator->sessions().empty());
    EXPECT_FALSE(h.coordinator->focusedPanelID());

    h.changeSettings([](AppSettings& s) {
        s.enableAutoJump = false;
        s.learnAutomatically = false;
        s.showHUD = false;
    });
    h.appear(h.panel(3));
    h.settle();
    EXPECT_TRUE(h.coordinator->sessions().empty());
    EXPECT_EQ(h.coordinator->focusedPanelID(), CoordinatorHarness::panelID(3));
    EXPECT_TRUE(h.provider.captureCalls().empty());
}

TEST_F(AppearanceTest, OnlyLearningKeepsTheSnapshotAndResolvesNothing) {
    h.makeRunning();
    h.changeSettings([](AppSettings& s) {
        s.enableAutoJump = false;
        s.showHUD = false;
    });
    h.appear(h.panel());
    h.settle();
    const auto* session = h.coordinator->sessions().find(CoordinatorHarness::panelID());
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->snapshot);
    EXPECT_TRUE(h.memory.resolveCalls.empty());
    EXPECT_TRUE(h.hud.shows.empty());
}

TEST_F(AppearanceTest, ACaptureOfAnotherApplicationIsDropped) {
    auto other = h.browserSnapshot();
    other.app.pid = 999;
    h.provider.capture.returns(other);
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    EXPECT_FALSE(h.coordinator->sessions().find(CoordinatorHarness::panelID())->snapshot);
    EXPECT_TRUE(h.memory.resolveCalls.empty());
    EXPECT_TRUE(h.hud.shows.empty());
}

TEST_F(AppearanceTest, AFailedResolutionStillShowsTheBar) {
    h.memory.resolveReply.throws(WayruneError::storage("disk I/O error"));
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    ASSERT_EQ(h.hud.shows.size(), 1U);
    EXPECT_EQ(h.hud.shows[0].state.decision, TriggerDecision::skip);
    EXPECT_FALSE(h.hud.shows[0].state.statusMessage);
}

struct PreJumpCase {
    const char* name;
    std::optional<std::string> currentDirectory;
    bool typing;
    TriggerDecision decision;
    std::string status;
    bool warning;
};

class PreJumpChecks : public AppearanceTest, public ::testing::WithParamInterface<PreJumpCase> {};

TEST_P(PreJumpChecks, DecideWithoutJumping) {
    const auto& row = GetParam();
    h.bridge.userTyping = row.typing;
    h.makeRunning();
    h.appear(h.panel(1, PanelActionType::save, row.currentDirectory));
    h.settle();
    EXPECT_TRUE(h.bridge.jumpCalls.empty());
    ASSERT_EQ(h.hud.shows.size(), 1U);
    EXPECT_EQ(h.hud.shows[0].state.decision, row.decision);
    EXPECT_EQ(h.hud.shows[0].state.statusMessage, row.status);
    EXPECT_EQ(h.hud.shows[0].state.statusIsWarning, row.warning);
    EXPECT_EQ(h.store->autoJumpsCount.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreJumpChecks,
    ::testing::Values(
        PreJumpCase{"NoKnownFolder", std::nullopt, false, TriggerDecision::suggestOnly,
                    "Initial folder ambiguous — click chip to jump to Projects", false},
        PreJumpCase{"AlreadyThere", projects + "/", false, TriggerDecision::autoJump,
                    "Already in remembered folder: Projects", false},
        PreJumpCase{"Typing", "/Users/me/Downloads", true, TriggerDecision::suggestOnly,
                    "Typing detected — downgraded to suggestion", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppearanceTest, AFileNameThatWasNotRestoredWarnsAndIsNotCounted) {
    UndoEntry undo = undoFrom("/Users/me/Downloads");
    undo.filename = FilenameSnapshot{"Quarterly.pdf", 0, 9, 0, false};
    h.bridge.jumps.returns(JumpOutcome::succeeded(projects, undo, false));
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    ASSERT_EQ(h.hud.shows.size(), 1U);
    EXPECT_EQ(h.hud.shows[0].state.statusMessage,
              "Switched to Projects, but filename “Quarterly.pdf” could not be restored — check "
              "before saving");
    EXPECT_TRUE(h.hud.shows[0].state.statusIsWarning);
    EXPECT_EQ(h.store->autoJumpsCount.get(), 0);
}

TEST_F(AppearanceTest, NothingResolvedTakesAFinderWindowAsTheSuggestion) {
    h.memory.resolveReply.returns(ResolutionResult::empty(PanelActionType::save));
    h.finder.windows.returns({FinderWindowInfo{"/Users/me/Downloads", "Downloads", 0},
                              FinderWindowInfo{"/Users/me/Photos", "", 1},
                              FinderWindowInfo{"/Users/me/Gone", "Gone", 2}});
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    const auto state = h.hud.currentState();
    ASSERT_TRUE(state && state->primary);
    EXPECT_EQ(state->primary->path, "/Users/me/Photos");
    EXPECT_EQ(state->primary->displayName, "Photos");
    EXPECT_EQ(state->primary->source, FolderCandidate::Source::finderWindow);
    EXPECT_EQ(state->primary->confidence, ConfidenceTier::medium);
    EXPECT_EQ(state->decision, TriggerDecision::suggestOnly);
    EXPECT_EQ(state->finderWindows.size(), 3U);
}

TEST_F(AppearanceTest, PrivateAndBlacklistedBarsGetNoLists) {
    auto privatePage = h.browserSnapshot();
    privatePage.isPrivate = true;
    privatePage.primaryKey.reset();
    h.provider.capture.returns(privatePage);
    h.memory.resolveReply.returns(ResolutionResult::empty(PanelActionType::save));
    h.makeRunning();
    h.appear(h.panel());
    h.settle();
    ASSERT_EQ(h.hud.shows.size(), 1U);
    EXPECT_EQ(h.hud.shows[0].state.contextLabel, "Google Chrome · Private Window");
    EXPECT_EQ(h.hud.shows[0].state.statusMessage, "Private window · Folder will not be recorded");
    EXPECT_TRUE(h.memory.recentFolderLimits.empty());
    EXPECT_EQ(h.finder.callCount(), 0U);
}

TEST_F(AppearanceTest, RecentLimitIsClampedAndColdStartFillsAnEmptyList) {
    h.makeRunning();
    h.changeSettings([](AppSettings& s) { s.recentFolderLimit = 0; });
    h.appear(h.panel(1));
    h.settle();
    h.changeSettings([](AppSettings& s) { s.recentFolderLimit = 9; });
    h.appear(h.panel(2));
    h.settle();
    EXPECT_EQ(h.memory.recentFolderLimits, (std::vector<std::int64_t>{2, 4}));
    const auto state = h.hudState(2);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->recentFolders.size(), 3U);
    EXPECT_EQ(state->recentFolders[0].path, "/Users/me/Downloads");
    EXPECT_EQ(state->recentFolders[2].path, "/Users/me/Documents");
    EXPECT_EQ(h.hudState(1)->recentFolders.size(), 1U);
}

TEST_F(AppearanceTest, ShowHUDOffStillJumpsButShowsAndListsNothing) {
    h.makeRunning();
    h.changeSettings([](AppSettings& s) { s.showHUD = false; });
    h.appear(h.panel());
    h.settle();
    EXPECT_EQ(h.bridge.jumpCalls.size(), 1U);
    EXPECT_TRUE(h.hud.shows.empty());
    ASSERT_TRUE(h.hudState());
    EXPECT_TRUE(h.memory.recentFolderLimits.empty());
}

// ---- Events arriving while the processing waits ----

enum class Point { capture, resolve, jump, recents, finder, favorites };
enum class Interruption { dismissal, secondAppeared, pause, stop };

struct SuspensionCase {
    Point point;
    Interruption interruption;
};

std::string suspensionName(const ::testing::TestParamInfo<SuspensionCase>& info) {
    static const char* points[] = {"Capture", "Resolve", "Jump", "Recents", "Finder", "Favorites"};
    static const char* interruptions[] = {"Dismissal", "SecondAppeared", "Pause", "Stop"};
    return std::string(points[static_cast<int>(info.param.point)]) + "_" +
           interruptions[static_cast<int>(info.param.interruption)];
}

class Suspension : public AppearanceTest, public ::testing::WithParamInterface<SuspensionCase> {
protected:
    void hold(Point point, bool held) {
        switch (point) {
            case Point::capture:
                h.provider.capture.hold(held);
                break;
            case Point::resolve:
                h.memory.resolveReply.hold(held);
                break;
            case Point::jump:
                h.bridge.jumps.hold(held);
                break;
            case Point::recents:
                h.memory.recentFoldersReply.hold(held);
                break;
            case Point::finder:
                h.finder.windows.hold(held);
                break;
            case Point::favorites:
                h.memory.favoritesReply.hold(held);
                break;
        }
    }
    bool waiting(Point point) {
        switch (point) {
            case Point::capture:
                return h.provider.capture.blockedCount() > 0;
            case Point::resolve:
                return h.memory.resolveReply.pendingCount() > 0;
            case Point::jump:
                return h.bridge.jumps.pendingCount() > 0;
            case Point::recents:
                return h.memory.recentFoldersReply.pendingCount() > 0;
            case Point::finder:
                return h.finder.windows.blockedCount() > 0;
            case Point::favorites:
                return h.memory.favoritesReply.pendingCount() > 0;
        }
        return false;
    }
    void release(Point point) {
        switch (point) {
            case Point::capture:
                while (h.provider.capture.blockedCount() > 0) {
                    h.provider.capture.releaseNext(h.browserSnapshot());
                }
                break;
            case Point::resolve:
                while (h.memory.resolveReply.pendingCount() > 0) {
                    h.memory.resolveReply.resolveNext(
                        CoordinatorHarness::matched(projects, ConfidenceTier::high));
                }
                break;
            case Point::jump:
                while (h.bridge.jumps.pendingCount() > 0) {
                    h.bridge.jumps.resolveNext(
                        JumpOutcome::succeeded(projects, undoFrom("/Users/me/Downloads"), true));
                }
                break;
            case Point::recents:
                while (h.memory.recentFoldersReply.pendingCount() > 0) {
                    h.memory.recentFoldersReply.resolveNext({});
                }
                break;
            case Point::finder:
                while (h.finder.windows.blockedCount() > 0) {
                    h.finder.windows.releaseNext({FinderWindowInfo{"/Users/me/Photos", "P", 0}});
                }
                break;
            case Point::favorites:
                while (h.memory.favoritesReply.pendingCount() > 0) {
                    h.memory.favoritesReply.resolveNext({});
                }
                break;
        }
    }
};

TEST_P(Suspension, InterruptedProcessingLeavesTheBarAlone) {
    const auto [point, interruption] = GetParam();
    const Uuid id = CoordinatorHarness::panelID();
    h.makeRunning();
    hold(point, true);
    h.appear(h.panel());
    driveUntil([&] { return waiting(point); });
    const std::size_t showsBefore = h.hud.shows.size();
    const std::size_t updatesBefore = h.hud.updates.size();

    switch (interruption) {
        case Interruption::dismissal:
            h.bridge.emit(PanelEvent::dismissed(id, false, std::nullopt));
            break;
        case Interruption::secondAppeared:
            hold(point, false);
            h.appear(h.panel());
            break;
        case Interruption::pause:
            h.coordinator->setPaused(true);
            break;
        case Interruption::stop:
            h.coordinator->stop();
            break;
    }
    h.loop.runUntilIdle();
    hold(point, false);
    release(point);
    h.settle();

    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(id));
    EXPECT_EQ(h.finder.windows.blockedCount(), 0U);
    if (interruption == Interruption::secondAppeared) {
        // Only the replacement's processing reaches the bar.
        EXPECT_EQ(h.hud.shows.size(), showsBefore + 1);
        ASSERT_TRUE(h.coordinator->sessions().find(id));
        EXPECT_EQ(h.hud.currentState(), h.hudState());
        return;
    }
    EXPECT_EQ(h.hud.shows.size(), showsBefore);
    EXPECT_EQ(h.hud.updates.size(), updatesBefore);
    EXPECT_TRUE(h.coordinator->sessions().empty());
    EXPECT_FALSE(h.hud.isVisible());
}

std::vector<SuspensionCase> suspensionRows() {
    std::vector<SuspensionCase> rows;
    for (Point point : {Point::capture, Point::resolve, Point::jump, Point::recents, Point::finder,
                        Point::favorites}) {
        for (Interruption interruption : {Interruption::dismissal, Interruption::secondAppeared,
                                          Interruption::pause, Interruption::stop}) {
            rows.push_back({point, interruption});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, Suspension, ::testing::ValuesIn(suspensionRows()), suspensionName);

class SuspensionBeforeTheDecision : public Suspension {};

TEST_P(SuspensionBeforeTheDecision, AFolderChangeOrAnotherDialogTurnsTheJumpIntoASuggestion) {
    const Point point = GetParam().point;
    const Uuid id = CoordinatorHarness::panelID();
    h.makeRunning();
    hold(point, true);
    h.appear(h.panel());
    driveUntil([&] { return waiting(point); });
    if (GetParam().interruption == Interruption::dismissal) {
        h.bridge.emit(PanelEvent::directoryChanged(id, "/Users/me/Reports/"));
    } else {
        hold(point, false);
        h.appear(h.panel(2));
    }
    h.loop.runUntilIdle();
    hold(point, false);
    release(point);
    h.settle();

    const auto state = h.hudState(1);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->decision, TriggerDecision::suggestOnly);
    for (const auto& call : h.bridge.jumpCalls) {
        EXPECT_NE(call.panelID, id) << "the first dialog was jumped";
    }
    if (GetParam().interruption == Interruption::dismissal) {
        EXPECT_EQ(h.coordinator->sessions().find(id)->currentDirectory, "/Users/me/Reports");
    } else {
        EXPECT_EQ(h.coordinator->focusedPanelID(), CoordinatorHarness::panelID(2));
        for (const auto& show : h.hud.shows) {
            EXPECT_NE(show.state.panelID, id) << "a dialog that is not focused showed its bar";
        }
    }
}

// `dismissal` stands for a folder change here, `secondAppeared` for another dialog.
INSTANTIATE_TEST_SUITE_P(
    Rows, SuspensionBeforeTheDecision,
    ::testing::Values(SuspensionCase{Point::capture, Interruption::dismissal},
                      SuspensionCase{Point::capture, Interruption::secondAppeared},
                      SuspensionCase{Point::resolve, Interruption::dismissal},
                      SuspensionCase{Point::resolve, Interruption::secondAppeared}),
    [](const auto& info) {
        return std::string(info.param.point == Point::capture ? "Capture" : "Resolve") +
               (info.param.interruption == Interruption::dismissal ? "_FolderChanged"
                                                                   : "_OtherDialogFocused");
    });

TEST_F(AppearanceTest, ShowHUDOffDuringTheCaptureStillJumpsWithoutABar) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    driveUntil([&] { return h.provider.capture.blockedCount() > 0; });
    h.changeSettings([](AppSettings& s) { s.showHUD = false; });
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    EXPECT_EQ(h.bridge.jumpCalls.size(), 1U);
    EXPECT_TRUE(h.hud.shows.empty());
    EXPECT_TRUE(h.memory.recentFolderLimits.empty());
}

TEST_F(AppearanceTest, ShowHUDOffOnceTheBarIsBuiltCancelsTheListsAndHides) {
    h.makeRunning();
    h.memory.recentFoldersReply.hold();
    h.appear(h.panel());
    h.settle();
    ASSERT_TRUE(h.hud.isVisible());
    h.changeSettings([](AppSettings& s) { s.showHUD = false; });
    EXPECT_FALSE(h.hud.isVisible());
    EXPECT_TRUE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
    h.memory.recentFoldersReply.hold(false);
    h.memory.recentFoldersReply.resolveNext({});
    h.settle();
    EXPECT_TRUE(h.hud.updates.empty());
    EXPECT_TRUE(h.hudState()->recentFolders.empty());
    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
}

TEST_F(AppearanceTest, DismissingTheBarDuringTheListsKeepsThemAway) {
    h.makeRunning();
    h.memory.recentFoldersReply.hold();
    h.appear(h.panel());
    h.settle();
    h.hud.perform(HUDAction::dismiss(CoordinatorHarness::panelID()));
    h.loop.runUntilIdle();
    EXPECT_FALSE(h.hud.isVisible());
    h.memory.recentFoldersReply.hold(false);
    h.memory.recentFoldersReply.resolveNext({});
    h.settle();
    EXPECT_TRUE(h.hud.updates.empty());
    // Switching back to the application does not bring a dismissed bar back.
    h.workspace.activate(CoordinatorHarness::hostPID, "com.google.Chrome");
    h.settle();
    EXPECT_FALSE(h.hud.isVisible());
}

TEST_F(AppearanceTest, AFolderChangeDuringTheListsSteersTheFinderSuggestion) {
    h.memory.resolveReply.returns(ResolutionResult::empty(PanelActionType::save));
    h.finder.windows.returns({FinderWindowInfo{"/Users/me/Reports", "Reports", 0},
                              FinderWindowInfo{"/Users/me/Photos", "Photos", 1}});
    h.makeRunning();
    h.memory.recentFoldersReply.hold();
    h.appear(h.panel());
    h.settle();
    h.bridge.emit(PanelEvent::directoryChanged(CoordinatorHarness::panelID(), "/Users/me/Reports"));
    h.loop.runUntilIdle();
    h.memory.recentFoldersReply.hold(false);
    h.memory.recentFoldersReply.resolveNext({});
    h.settle();
    const auto state = h.hud.currentState();
    ASSERT_TRUE(state && state->primary);
    EXPECT_EQ(state->primary->path, "/Users/me/Photos");
}

TEST_F(AppearanceTest, DestroyingTheCoordinatorWhileACaptureRunsEndsQuietly) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    driveUntil([&] { return h.provider.capture.blockedCount() > 0; });
    h.coordinator.reset();
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    EXPECT_TRUE(h.memory.resolveCalls.empty());
    EXPECT_TRUE(h.hud.shows.empty());
}

TEST_F(AppearanceTest, DestroyingTheCoordinatorDuringAJumpDropsItsOutcome) {
    h.makeRunning();
    h.bridge.jumps.hold();
    h.appear(h.panel());
    h.settle();
    ASSERT_EQ(h.bridge.jumps.pendingCount(), 1U);
    h.coordinator.reset();
    h.bridge.jumps.resolveNext(JumpOutcome::succeeded(projects, undoFrom("/a"), true));
    h.settle();
    EXPECT_TRUE(h.hud.shows.empty());
    EXPECT_EQ(h.store->autoJumpsCount.get(), 0);
}

// A replaced processing task that ends late must not take its successor's entry with it:
// the successor must stay cancellable and its confirmed Save must still be learned.
TEST_F(AppearanceTest, PauseAfterAReplacementStillCancelsTheNewTask) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    driveUntil([&] { return h.provider.capture.blockedCount() == 1; });
    h.appear(h.panel());  // cancels the first capture, which ends at once
    driveUntil([&] {
        return h.provider.captureCalls().size() == 2 && h.provider.capture.blockedCount() == 1;
    });
    h.loop.runUntilIdle();
    ASSERT_TRUE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));

    h.coordinator->setPaused(true);
    driveUntil([&] { return h.provider.capture.blockedCount() == 0; });
    h.settle();
    EXPECT_TRUE(h.memory.resolveCalls.empty());
    EXPECT_FALSE(h.coordinator->hasPanelHandlingTask(CoordinatorHarness::panelID()));
}

TEST_F(AppearanceTest, ASaveConfirmedAfterAReplacementIsStillLearned) {
    h.makeRunning();
    h.provider.capture.hold();
    h.appear(h.panel());
    driveUntil([&] { return h.provider.capture.blockedCount() == 1; });
    h.appear(h.panel());
    driveUntil([&] {
        return h.provider.captureCalls().size() == 2 && h.provider.capture.blockedCount() == 1;
    });
    h.loop.runUntilIdle();

    h.bridge.emit(PanelEvent::dismissed(CoordinatorHarness::panelID(), true, "/Users/me/Reports/"));
    h.loop.runUntilIdle();
    h.provider.capture.hold(false);
    h.provider.capture.releaseNext(h.browserSnapshot());
    h.settle();
    ASSERT_EQ(h.memory.recordCalls.size(), 1U);
    EXPECT_EQ(h.memory.recordCalls[0].folderPath, "/Users/me/Reports");
    EXPECT_EQ(h.memory.recordCalls[0].action, PanelActionType::save);
}

}  // namespace
}  // namespace wayrune
