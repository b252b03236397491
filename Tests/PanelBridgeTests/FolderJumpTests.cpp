#include "PanelBridge/FolderJump.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "PanelBridge/KeyCodes.hpp"
#include "PanelBridge/SyntheticInput.hpp"
#include "Support/PanelBridge/GoToFolderSheet.hpp"
#include "Support/PanelBridge/ScriptedNavigationHost.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using Kind = AXWorldLogEntry::Kind;

// An editor showing a Save dialog in its "Start" folder, with a Go-to-Folder sheet that
// a test scripts, and a third application that can take the front.
struct JumpFixture : ::testing::Test {
    TemporaryFolders folders{{"Start", "Target", "Other"}};
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    SyntheticInput input{driver, loop, loop.clock()};
    ScriptedNavigationHost host{driver, loop.clock()};
    std::int32_t editor = world.launch("com.example.editor", "Editor");
    std::int32_t other = world.launch("com.example.other", "Other");
    std::int32_t ownPID = world.launch("com.wayrune.app", "Wayrune");
    FolderJump jumps{host, driver, input, loop, loop.clock(), AXTreeScanner{}, ownPID};
    ScriptedFileDialog dialog;
    std::unique_ptr<GoToFolderSheet> sheet;
    Uuid id;

    void SetUp() override { showDialog(editor, true); }

    void showDialog(std::int32_t pid, bool save, GoToFolderScript script = {}) {
        host.hostApp = HostAppInfo{"com.example.editor", "Editor", pid};
        world.activate(pid);
        dialog = save ? ScriptedFileDialog::save(world, pid, folders.path("Start"))
                      : ScriptedFileDialog::open(world, pid, folders.path("Start"));
        id = host.track(dialog.window, pid);
        sheet = std::make_unique<GoToFolderSheet>(world, pid, dialog.window, script);
        sheet->filenameField = dialog.nameField ? std::optional(dialog.nameField) : std::nullopt;
    }

    JumpOutcome jump(const std::string& target, bool protect = true, bool automatic = false) {
        return loop.runTask(jumps.jump(id, target, protect, automatic));
    }
    JumpOutcome undo() { return loop.runTask(jumps.undoLastJump(id)); }

    std::vector<std::uint16_t> keys() const {
        std::vector<std::uint16_t> codes;
        for (const auto& entry : world.log(Kind::key))
            codes.push_back(entry.keyCode);
        return codes;
    }
    std::string failure(const JumpOutcome& outcome) const {
        const auto* failed = outcome.get<JumpOutcome::Failed>();
        return failed ? failed->reason : "(not failed)";
    }
};

TEST_F(JumpFixture, SaveDialogJumpsThroughTheSheetAndKeepsItsFileName) {
    sheet->script.filenameWhileOpen = "";  // the sheet blanks the name while it is open
    const auto outcome = jump(folders.path("Target"));

    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << failure(outcome);
    EXPECT_EQ(succeeded->directory, folders.path("Target"));
    EXPECT_TRUE(succeeded->filenameRestored);
    ASSERT_TRUE(succeeded->undo);
    EXPECT_EQ(succeeded->undo->previousDirectory, folders.path("Start"));
    EXPECT_EQ(succeeded->undo->filename->value, "Report.txt");
    EXPECT_EQ(jumps.undoEntry(id), succeeded->undo);

    EXPECT_EQ(world.text(dialog.nameField), "Report.txt");
    EXPECT_EQ(world.selectedRange(dialog.nameField), (AXRange{0, 6})) << "base name selected again";
    EXPECT_EQ(world.focusedElement(editor), dialog.nameField);
    EXPECT_EQ(keys(), (std::vector<std::uint16_t>{KeyCode::g})) << "Go was pressed, no Return";
    EXPECT_EQ(world.log(Kind::press).size(), 1u);
    EXPECT_EQ(sheet->visited(), (std::vector<std::string>{folders.path("Target")}));

    EXPECT_EQ(host.emitted,
              (std::vector<PanelEvent>{PanelEvent::directoryChanged(id, folders.path("Target"))}));
    EXPECT_EQ(host.rescans, 1);
    EXPECT_TRUE(host.jumps.empty());
    EXPECT_EQ(host.guard.activeSuppressionCount, 0);
    EXPECT_EQ(host.guard.suppressedUntil, loop.clock().now() + 0.4);
}

}  // namespace
}  // namespace wayrune
