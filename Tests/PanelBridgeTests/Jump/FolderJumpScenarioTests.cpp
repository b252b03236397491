#include <gtest/gtest.h>

#include "PanelBridge/Input/KeyCodes.hpp"
#include "PanelBridgeTests/BridgeFixture.hpp"
#include "Support/PanelBridge/GoToFolderSheet.hpp"

namespace wayrune::bridgetest {
namespace {

// Jumps as the coordinator sees them: through the bridge, with the events it emits.
struct JumpScenario : BridgeFixture {
    std::string reason(const JumpOutcome& outcome) const {
        const auto* failed = outcome.get<JumpOutcome::Failed>();
        return failed ? failed->reason : "(not failed)";
    }
};

TEST_F(JumpScenario, TheDialogSelectingItsOwnNameIsNotTyping) {
    // GTK selects the suggested name's stem by itself a moment after its dialog is seen.
    start();
    const auto d = dialog(editor, {.save = true, .folder = folders.path("Start")});
    world.focus(d.nameField);
    loop.advance(0.3);
    const Uuid id = onlyAppearedID();
    world.notify(d.nameField, "AXSelectedTextChanged");
    loop.advance(0.1);
    EXPECT_FALSE(bridge->isUserTyping(id, 0.8));
    GoToFolderSheet sheet(world, editor, d.root, {});
    sheet.filenameField = d.nameField;
    const auto outcome = loop.runTask(bridge->jump(id, folders.path("Target"), true, true));
    EXPECT_NE(outcome.get<JumpOutcome::Succeeded>(), nullptr) << reason(outcome);
}

TEST_F(JumpScenario, TypingCallsOffTheAutomaticJumpThenAChipLandsProtectedAndUndoReturns) {
    start();
    const auto d = dialog(editor, {.save = true, .folder = folders.path("Start")});
    world.focus(d.nameField);
    loop.advance(0.5);
    const Uuid id = onlyAppearedID();
    GoToFolderScript script;
    script.filenameWhileOpen = "";
    GoToFolderSheet sheet(world, editor, d.root, script);
    sheet.filenameField = d.nameField;

    world.userType("2");  // the user is still naming the file
    loop.advance(0.3);
    EXPECT_EQ(loop.runTask(bridge->jump(id, folders.path("Target"), true, true)),
              JumpOutcome::cancelledUserTyping());
    EXPECT_TRUE(world.log(AXWorldLogEntry::Kind::key).empty());

    // The user has started on the dialog: no automatic jump any more, however long ago
    // that was; the user's own choice of the folder (a chip) still lands.
    loop.advance(1.0);
    EXPECT_EQ(loop.runTask(bridge->jump(id, folders.path("Target"), true, true)),
              JumpOutcome::cancelledUserTyping());
    events.clear();
    const auto outcome = loop.runTask(bridge->jump(id, folders.path("Target"), true, false));
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << reason(outcome);
    EXPECT_TRUE(succeeded->filenameRestored);
    const std::string name = succeeded->undo->filename->value;
    EXPECT_EQ(world.text(d.nameField), name);
    EXPECT_FALSE(bridge->isUserTyping(id, 0.8)) << "our own keys and writes are not typing";

    loop.advance(1.0);  // the rescan the jump asked for finds nothing new
    EXPECT_EQ(events,
              (std::vector<PanelEvent>{PanelEvent::directoryChanged(id, folders.path("Target"))}));
    EXPECT_EQ(bridge->undoEntry(id), succeeded->undo);

    EXPECT_EQ(loop.runTask(bridge->undoLastJump(id)), JumpOutcome::undone(folders.path("Start")));
    loop.advance(1.0);
    EXPECT_EQ(events,
              (std::vector<PanelEvent>{PanelEvent::directoryChanged(id, folders.path("Target")),
                                       PanelEvent::directoryChanged(id, folders.path("Start"))}));
    EXPECT_EQ(world.text(d.nameField), name);
    EXPECT_FALSE(bridge->undoEntry(id));
}

TEST_F(JumpScenario, StoppingTheBridgeMidJumpEndsItQuietly) {
    start();
    const auto d = dialog(editor, {.save = true, .folder = folders.path("Start")});
    loop.advance(0.5);
    const Uuid id = onlyAppearedID();
    GoToFolderSheet sheet(world, editor, d.root);
    sheet.filenameField = d.nameField;

    auto run = spawn(loop, bridge->jump(id, folders.path("Target"), false));
    loop.advance(0.1);
    bridge->stop();
    loop.advance(5.0);
    ASSERT_TRUE(run.isDone());
    EXPECT_FALSE(run.result().isSuccess());
    EXPECT_FALSE(bridge->undoEntry(id));
    EXPECT_EQ(events.size(), 1u) << "only the appearance; stop emits nothing";
}

}  // namespace
}  // namespace wayrune::bridgetest
