#include <gtest/gtest.h>

#include "Support/Core/FakeContextProvider.hpp"
#include "Support/Core/FakeFloatingHUD.hpp"
#include "Support/Core/FakeMemoryEngine.hpp"
#include "Support/Core/FakePanelBridge.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"

namespace wayrune {
namespace {

const Uuid kPanel = *Uuid::fromText("00000000-0000-4000-8000-000000000001");

TEST(FakePanelBridge, HeldJumpFinishesWhenTheTestSaysSo) {
    VirtualLoop loop;
    FakePanelBridge bridge(loop);
    bridge.jumps.hold();
    auto handle = spawn(loop, bridge.jump(kPanel, "/Users/me/Desktop", true, true));
    loop.runUntilIdle();
    EXPECT_FALSE(handle.isDone());
    EXPECT_EQ(bridge.jumps.pendingCount(), 1u);
    EXPECT_EQ(bridge.jumpCalls,
              (std::vector<FakePanelBridge::JumpCall>{{kPanel, "/Users/me/Desktop", true, true}}));

    bridge.jumps.resolveNext(JumpOutcome::panelGone());
    loop.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result(), JumpOutcome::panelGone());
}

TEST(FakePanelBridge, ScriptedAnswersComeInOrderThenTheStandingOne) {
    VirtualLoop loop;
    FakePanelBridge bridge(loop);
    bridge.undos.thenReturns(JumpOutcome::undone("/a"));
    bridge.undos.thenThrows(std::runtime_error("scripted"));
    EXPECT_EQ(loop.runTask(bridge.undoLastJump(kPanel)), JumpOutcome::undone("/a"));
    EXPECT_THROW(loop.runTask(bridge.undoLastJump(kPanel)), std::runtime_error);
    EXPECT_EQ(loop.runTask(bridge.undoLastJump(kPanel)), JumpOutcome::failed("unscripted"));
    EXPECT_EQ(bridge.undoCalls.size(), 3u);
}

TEST(FakePanelBridge, EventsReachTheHandlerUntilItIsRemoved) {
    VirtualLoop loop;
    FakePanelBridge bridge(loop);
    std::vector<PanelEvent> seen;
    bridge.setEventHandler([&](const PanelEvent& event) { seen.push_back(event); });
    bridge.start();
    EXPECT_TRUE(bridge.emit(PanelEvent(PanelEvent::AwaitingSave{kPanel})));
    bridge.setEventHandler({});
    EXPECT_FALSE(bridge.emit(PanelEvent(PanelEvent::AwaitingSave{kPanel})));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(bridge.isRunning()) << "removing the handler does not stop the bridge";

    bridge.startError = WayruneError::permissionDenied(PermissionKind::accessibility);
    bridge.stop();
    EXPECT_THROW(bridge.start(), WayruneError);
    EXPECT_FALSE(bridge.isRunning());
}

TEST(FakePermissionManager, AnswersFromItsStatesUnlessScripted) {
    VirtualLoop loop;
    FakePermissionManager permissions(loop, loop.clock());
    permissions.states[PermissionKind::automation] = PermissionGrantState::notDetermined;
    permissions.grantOnRequest[PermissionKind::automation] = PermissionGrantState::denied;

    EXPECT_EQ(loop.runTask(permissions.state(PermissionKind::automation)),
              PermissionGrantState::notDetermined);
    EXPECT_EQ(loop.runTask(permissions.request(PermissionKind::automation)),
              PermissionGrantState::denied);
    const auto report = loop.runTask(permissions.report(AppSettings{}));
    EXPECT_EQ(report.stateFor(PermissionKind::automation), PermissionGrantState::denied);
    EXPECT_EQ(report.stateFor(PermissionKind::accessibility), PermissionGrantState::granted);

    permissions.stateReply.returns(PermissionGrantState::unknown);
    EXPECT_EQ(loop.runTask(permissions.state(PermissionKind::accessibility)),
              PermissionGrantState::unknown);
    EXPECT_EQ(permissions.stateCalls.size(), 2u);
}

TEST(FakeUpdateService, AnswersFromItsTemplateUntilScriptedOrHeld) {
    VirtualLoop loop;
    FakeUpdateService updates(loop, loop.clock());
    updates.resultTemplate.latestVersion = "2.0.0";
    updates.resultTemplate.sha256 = std::string(64, 'a');

    const auto found = loop.runTask(updates.checkForUpdates(" 1.0.0\n"));
    EXPECT_EQ(found.currentVersion, "1.0.0");
    EXPECT_TRUE(found.isUpdateAvailable);
    EXPECT_EQ(found.sha256, std::string(64, 'a'));
    EXPECT_EQ(found.checkedAt, 1'700'000'000);
    EXPECT_FALSE(loop.runTask(updates.checkForUpdates("2.0.0")).isUpdateAvailable);

    updates.checkReply.thenThrows(WayruneError::network("Update check failed with HTTP 503."));
    EXPECT_THROW(loop.runTask(updates.checkForUpdates("1.0.0")), WayruneError);

    updates.checkReply.hold();
    auto held = spawn(loop, updates.checkForUpdates("1.0.0"));
    loop.runUntilIdle();
    EXPECT_FALSE(held.isDone());
    updates.checkReply.resolveNext(
        UpdateCheckResult{.currentVersion = "1.0.0", .latestVersion = "1.0.0"});
    loop.runUntilIdle();
    ASSERT_TRUE(held.isDone());
    EXPECT_EQ(held.result().latestVersion, "1.0.0");
    EXPECT_EQ(updates.checkCalls,
              (std::vector<std::string>{" 1.0.0\n", "2.0.0", "1.0.0", "1.0.0"}));
}

TEST(FakeContextProvider, HeldCaptureBlocksItsWorkerUntilReleasedOrCancelled) {
    VirtualLoop loop;
    ThreadPoolWorkerExecutor worker(2);
    FakeContextProvider provider("browser", {"com.example.browser"});
    EXPECT_TRUE(provider.canHandle("com.example.browser"));
    EXPECT_FALSE(provider.canHandle("com.example.other"));

    ContextSnapshot snapshot;
    snapshot.windowTitle = "Report";
    provider.capture.hold();
    CancelSource first;
    CancelSource second;
    auto capture = [&](CancelToken token) -> Task<std::optional<ContextSnapshot>> {
        auto work = [&provider, token] {
            return provider.captureContext(HostAppInfo{}, AppSettings{}, token);
        };
        co_return co_await worker.run(loop, work);
    };
    // The release goes to the oldest blocked capture, so the second starts only once the
    // first is blocked: two workers started together reach the script in either order.
    auto released = spawn(loop, capture(first.token()));
    loop.runUntilIdle();
    ASSERT_TRUE(provider.capture.waitUntilBlocked(1));
    auto cancelled = spawn(loop, capture(second.token()));
    loop.runUntilIdle();
    ASSERT_TRUE(provider.capture.waitUntilBlocked(2));

    provider.capture.releaseNext(snapshot);
    second.cancel();
    loop.runTask([](TaskHandle<std::optional<ContextSnapshot>> a,
                    TaskHandle<std::optional<ContextSnapshot>> b) -> Task<void> {
        co_await a;
        co_await b;
    }(released, cancelled));
    EXPECT_EQ(released.result(), snapshot);
    EXPECT_EQ(cancelled.result(), std::nullopt);
    EXPECT_EQ(provider.captureCalls().size(), 2u);
}

TEST(FakeMemoryEngine, HeldRecentFoldersEndsWithCancelledErrorWhenCancelledMeanwhile) {
    VirtualLoop loop;
    FakeMemoryEngine engine(loop);
    FolderCandidate folder;
    folder.path = "/Users/me/Downloads";
    engine.recentFoldersReply.hold();
    CancelSource kept;
    CancelSource dropped;
    auto delivered = spawn(loop, engine.recentFolders(3, kept.token()));
    auto cancelled = spawn(loop, engine.recentFolders(5, dropped.token()));
    loop.runUntilIdle();
    ASSERT_EQ(engine.recentFoldersReply.pendingCount(), 2u);

    dropped.cancel();
    engine.recentFoldersReply.resolveNext({folder});
    engine.recentFoldersReply.resolveNext({folder});
    loop.runUntilIdle();
    EXPECT_EQ(delivered.result(), std::vector<FolderCandidate>{folder});
    EXPECT_THROW(cancelled.result(), CancelledError);
    EXPECT_EQ(engine.recentFolderLimits, (std::vector<std::int64_t>{3, 5}));
}

TEST(FakeMemoryEngine, LogsCallsInOrderAndAnswersAsScripted) {
    VirtualLoop loop;
    FakeMemoryEngine engine(loop);
    engine.setPinnedReply.throws(WayruneError::notFound("Rule not found"));
    ContextSnapshot snapshot;
    AppSettings settings;
    auto task = [&]() -> Task<void> {
        const auto result = co_await engine.resolve(snapshot, PanelActionType::save, settings);
        EXPECT_EQ(result, ResolutionResult::empty(PanelActionType::save));
        EXPECT_EQ(co_await engine.recordSelection(snapshot, PanelActionType::save, "/tmp"),
                  std::nullopt);
        co_await engine.setPinned(Uuid(), true);
    };
    EXPECT_THROW(loop.runTask(task()), WayruneError);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"resolve", "recordSelection", "setPinned"}));
    EXPECT_EQ(engine.recordCalls.at(0).folderPath, "/tmp");
}

TEST(FakeFloatingHUD, ShowsUntilHiddenAndPassesActionsOn) {
    FakeFloatingHUD hud;
    std::vector<HUDAction> actions;
    hud.setActionHandler([&](const HUDAction& action) { actions.push_back(action); });
    HUDState state;
    state.contextLabel = "example.com";
    hud.show(state, PanelRect{}, AppSettings::HUDEdge::top);
    EXPECT_TRUE(hud.isVisible());
    EXPECT_EQ(hud.currentState(), state);
    EXPECT_TRUE(hud.perform(HUDAction(HUDAction::Undo{kPanel})));
    hud.setActionHandler({});
    EXPECT_FALSE(hud.perform(HUDAction(HUDAction::Undo{kPanel})));
    EXPECT_TRUE(hud.isVisible()) << "removing the handler does not hide the bar";
    hud.hide();
    EXPECT_FALSE(hud.isVisible());
    EXPECT_EQ(hud.currentState(), std::nullopt);
    EXPECT_EQ(actions.size(), 1u);
}

}  // namespace
}  // namespace wayrune
