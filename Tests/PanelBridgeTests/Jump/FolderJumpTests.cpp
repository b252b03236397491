#include "PanelBridge/Jump/FolderJump.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "PanelBridge/Input/KeyCodes.hpp"
#include "PanelBridge/Input/SyntheticInput.hpp"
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

TEST_F(JumpFixture, AlreadyThereSucceedsWithoutTouchingTheDialog) {
    const auto saveOutcome = jump(folders.path("Start") + "/");
    EXPECT_EQ(saveOutcome, JumpOutcome::succeeded(folders.path("Start"), std::nullopt, true));
    EXPECT_EQ(jump(folders.path("Start"), false),
              JumpOutcome::succeeded(folders.path("Start"), std::nullopt, false));
    EXPECT_TRUE(world.log(Kind::key).empty());
    EXPECT_FALSE(jumps.undoEntry(id));
    EXPECT_EQ(host.rescans, 0);
}

TEST_F(JumpFixture, UnusableTargetsAreRefusedUntouched) {
    std::filesystem::path file = std::filesystem::path(folders.path()) / "note.txt";
    std::ofstream(file) << "x";
    EXPECT_EQ(jump("   "), JumpOutcome::targetUnavailable("   "));
    EXPECT_EQ(jump(folders.path() + "/Missing/"),
              JumpOutcome::targetUnavailable(folders.path("Missing")));
    EXPECT_EQ(jump(file.string()), JumpOutcome::targetUnavailable(file.string()));
    // A line break would act as Return in the sheet and confirm half a path.
    const auto broken = folders.path() + "/two\nlines";
    std::filesystem::create_directory(broken);
    EXPECT_EQ(jump(broken), JumpOutcome::targetUnavailable(broken));
    EXPECT_TRUE(world.log(Kind::key).empty());
    EXPECT_EQ(loop.runTask(jumps.jump(Uuid{}, folders.path("Target"), true, false)),
              JumpOutcome::panelGone());
}

TEST_F(JumpFixture, OpenDialogTakesNoSnapshotAndReportsNoRestore) {
    sheet.reset();
    world.remove(dialog.window);
    host.panels.removeAll();
    showDialog(editor, false);
    const auto outcome = jump(folders.path("Target"));
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << failure(outcome);
    EXPECT_FALSE(succeeded->filenameRestored);
    EXPECT_FALSE(succeeded->undo->filename);
    EXPECT_FALSE(jumps.protection().snapshotFilename(id));
}

TEST_F(JumpFixture, FieldThatNeverAppearsGetsTwoShortcutsAndFailsAfterItsTimeout) {
    sheet->script.opens = false;
    const double start = loop.now();
    const auto outcome = jump(folders.path("Target"));
    EXPECT_EQ(failure(outcome), "Go to Folder field did not appear");
    const auto presses = world.log(Kind::key);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_DOUBLE_EQ(presses[0].at, start);
    EXPECT_NEAR(presses[1].at - start, 0.35, 0.031);
    EXPECT_NEAR(loop.now() - start, 1.5, 0.031);
    EXPECT_FALSE(jumps.undoEntry(id)) << "the entry is taken back";
    EXPECT_TRUE(host.jumps.empty());
    EXPECT_EQ(host.rescans, 1);
}

TEST_F(JumpFixture, SheetThatNeedsASecondShortcutStillOpens) {
    sheet->script.pressesNeeded = 2;
    EXPECT_TRUE(jump(folders.path("Target")).isSuccess());
    EXPECT_EQ(sheet->shortcutPresses(), 2);
}

struct SheetCase {
    const char* name;
    GoToFolderScript script;
    std::vector<std::uint16_t> keys;  // after Command-Shift-G
    bool succeeds;
    const char* reason;
};

class SheetBehaviour : public JumpFixture, public ::testing::WithParamInterface<SheetCase> {
    void SetUp() override { showDialog(editor, true, GetParam().script); }
};

GoToFolderScript scripted(void (*change)(GoToFolderScript&)) {
    GoToFolderScript script;
    change(script);
    return script;
}

TEST_P(SheetBehaviour, DecidesTheOutcome) {
    const auto& row = GetParam();
    const auto outcome = jump(folders.path("Target"));
    EXPECT_EQ(outcome.isSuccess(), row.succeeds) << failure(outcome);
    if (!row.succeeds) {
        EXPECT_EQ(failure(outcome), row.reason);
    }
    auto expected = row.keys;
    expected.insert(expected.begin(), KeyCode::g);
    EXPECT_EQ(keys(), expected);
    EXPECT_FALSE(sheet->isOpen()) << "no sheet is left behind";
    EXPECT_EQ(jumps.undoEntry(id).has_value(), row.succeeds);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetBehaviour,
    ::testing::Values(SheetCase{"SeparateWindow",
                                scripted([](auto& s) {
                                    s.form = GoToFolderScript::Form::separateWindow;
                                }),
                                {},
                                true,
                                ""},
                      SheetCase{"PathFieldIdentifierWithoutButton",
                                scripted([](auto& s) {
                                    s.fieldForm =
                                        GoToFolderScript::FieldForm::pathTextFieldIdentifier;
                                }),
                                {KeyCode::returnKey},
                                true,
                                ""},
                      SheetCase{"GoToWindowContainer",
                                scripted([](auto& s) {
                                    s.form = GoToFolderScript::Form::separateWindow;
                                    s.fieldForm = GoToFolderScript::FieldForm::goToWindowContainer;
                                }),
                                {KeyCode::returnKey},
                                true,
                                ""},
                      SheetCase{"NoGoButton",
                                scripted([](auto& s) { s.hasGoButton = false; }),
                                {KeyCode::returnKey},
                                true,
                                ""},
                      SheetCase{"GoButtonRefusesPress",
                                scripted([](auto& s) { s.goButtonAcceptsPress = false; }),
                                {KeyCode::returnKey},
                                true,
                                ""},
                      SheetCase{"SlowSheet",
                                scripted([](auto& s) {
                                    s.openDelay = 1.2;
                                    s.closeDelay = 2.0;
                                }),
                                {KeyCode::g},
                                true,
                                ""},
                      SheetCase{"NeverCloses",
                                scripted([](auto& s) { s.closesOnConfirm = false; }),
                                {KeyCode::escape},
                                false,
                                "Go to Folder sheet did not close"},
                      SheetCase{"ClosesWithoutNavigating",
                                scripted([](auto& s) { s.navigates = false; }),
                                {},
                                false,
                                "Could not verify target folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpFixture, AFailedJumpPutsTheUsersNameBack) {
    struct Case {
        const char* name;
        void (*script)(GoToFolderScript&);
        const char* reason;
    };
    for (const auto& [name, script, reason] :
         {Case{"never closes", [](GoToFolderScript& s) { s.closesOnConfirm = false; },
               "Go to Folder sheet did not close"},
          Case{"closes without going", [](GoToFolderScript& s) { s.navigates = false; },
               "Could not verify target folder"}}) {
        SCOPED_TRACE(name);
        world.setAttribute(dialog.nameField, "AXValue", AXText{"Report.txt"});
        sheet->script = {};
        sheet->script.filenameWhileOpen = "";  // the name is gone while the sheet is open
        script(sheet->script);
        EXPECT_EQ(failure(jump(folders.path("Target"))), reason);
        EXPECT_EQ(world.text(dialog.nameField), "Report.txt");
    }
}

TEST_F(JumpFixture, AnyInputSinceTheDialogAppearedCallsOffAnAutomaticJump) {
    // Long after the typing guard's interval: the user has started on the dialog. The
    // shortcut that opened it came before it and is nobody's start on it.
    struct Case {
        const char* name;
        std::function<void()> act;
        bool beforeTheDialog;
    };
    const std::vector<Case> cases{
        {"the shortcut that opened it",
         [&] { world.userPressKey(1 /* S */, KeyFlag::command | KeyFlag::shift); }, true},
        {"a key", [&] { world.userPressKey(KeyCode::a); }, false},
        {"a click",
         [&] {
             world.userClick({10, 10});
         },
         false},
    };
    for (const auto& [name, act, beforeTheDialog] : cases) {
        SCOPED_TRACE(name);
        sheet.reset();
        world.remove(dialog.window);
        host.panels.removeAll();
        loop.advance(1.0);
        if (beforeTheDialog)
            act();
        loop.advance(0.1);
        showDialog(editor, true);
        loop.advance(0.5);
        if (!beforeTheDialog)
            act();
        loop.advance(5.0);
        const auto outcome = jump(folders.path("Target"), true, true);
        if (beforeTheDialog) {
            EXPECT_TRUE(outcome.isSuccess()) << failure(outcome);
        } else {
            EXPECT_EQ(outcome, JumpOutcome::cancelledUserTyping());
        }
    }
    EXPECT_TRUE(jump(folders.path("Other"), true, false).isSuccess()) << "a manual jump proceeds";
}

TEST_F(JumpFixture, AutomaticJumpRefusesADialogWhereTheUserSelectedAFile) {
    const auto row = world.add(editor, dialog.list, {.role = "AXRow"});
    world.setList(dialog.list, "AXSelectedRows", {row});
    EXPECT_EQ(failure(jump(folders.path("Target"), true, true)), "Folder changed or file selected");
    EXPECT_TRUE(world.log(Kind::key).empty());
    EXPECT_TRUE(jump(folders.path("Target"), true, false).isSuccess()) << "a manual jump proceeds";
}

TEST_F(JumpFixture, UnrelatedOpenSheetRefusesAutomaticAtOnceAndManualAfterWaiting) {
    const auto other = world.addSheet(editor, dialog.window, {.role = "AXSheet"});
    world.add(editor, other, {.role = "AXStaticText", .value = "Enter a password:"});
    world.add(editor, other, {.role = "AXTextField", .value = ""});

    double start = loop.now();
    EXPECT_EQ(failure(jump(folders.path("Target"), true, true)),
              "Another sheet input field is already open");
    EXPECT_DOUBLE_EQ(loop.now(), start);
    start = loop.now();
    EXPECT_EQ(failure(jump(folders.path("Target"), true, false)),
              "Another sheet input field is already open");
    EXPECT_NEAR(loop.now() - start, 0.36, 0.031);
    EXPECT_TRUE(world.log(Kind::key).empty());
}

TEST_F(JumpFixture, LeftoverGoToSheetIsWaitedForEvenByAnAutomaticJump) {
    sheet->open();
    loop.after(0.1, [&] { sheet->close(); });
    EXPECT_TRUE(jump(folders.path("Target"), true, true).isSuccess());
}

TEST_F(JumpFixture, TypingUserCallsOffAnAutomaticJumpButNotAManualOne) {
    loop.advance(1.0);
    world.userType("x");
    world.setAttribute(dialog.nameField, "AXValue", AXText{"Report.txt"});
    loop.advance(0.5);
    EXPECT_EQ(jump(folders.path("Target"), true, true), JumpOutcome::cancelledUserTyping());
    EXPECT_TRUE(world.log(Kind::key).empty());
    EXPECT_TRUE(jump(folders.path("Target"), true, false).isSuccess());
}

TEST_F(JumpFixture, AnotherJumpUnderWayRefusesTheSecondAndLeavesTheFirstAlone) {
    auto first = spawn(loop, jumps.jump(id, folders.path("Target"), true, false));
    loop.runUntilIdle();
    ASSERT_EQ(host.jumps.size(), 1u);
    const auto stacked = host.undo;
    EXPECT_EQ(failure(jump(folders.path("Other"))), "Another folder jump is already in progress");
    EXPECT_EQ(failure(undo()), "Another folder jump is already in progress");
    EXPECT_EQ(host.undo, stacked);
    EXPECT_EQ(host.jumps.size(), 1u);
    loop.advance(5.0);
    ASSERT_TRUE(first.isDone());
    EXPECT_TRUE(first.result().isSuccess());
}

TEST_F(JumpFixture, SwitchingAwayWhileTheSheetClosesStillLandsButLeavesTheNameAlone) {
    sheet->script.filenameWhileOpen = "";
    sheet->script.closeDelay = 0.5;
    auto run = spawn(loop, jumps.jump(id, folders.path("Target"), true, false));
    loop.advance(0.3);  // the path is written and confirmed; the sheet is closing
    world.activate(other);
    loop.advance(5.0);
    ASSERT_TRUE(run.isDone());
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << failure(outcome);
    EXPECT_FALSE(succeeded->filenameRestored);
    EXPECT_EQ(world.text(dialog.nameField), "") << "nothing is typed into a window in the back";
}

TEST_F(JumpFixture, SheetThatNeverClosesAfterSwitchingAwayEndsAsLostFocus) {
    sheet->script.closesOnConfirm = false;
    auto run = spawn(loop, jumps.jump(id, folders.path("Target"), true, false));
    loop.advance(0.3);
    world.activate(other);
    loop.advance(5.0);
    ASSERT_TRUE(run.isDone());
    EXPECT_EQ(failure(run.result()), "File dialog lost focus — jump stopped");
    EXPECT_EQ(keys(), (std::vector<std::uint16_t>{KeyCode::g})) << "no Escape into the back";
}

TEST_F(JumpFixture, StoppedBridgeEndsTheJumpWithoutHanging) {
    for (const double when : {0.02, 0.3}) {
        auto run =
            spawn(loop, jumps.jump(id, folders.path(when < 0.1 ? "Target" : "Other"), true, false));
        loop.advance(when);
        host.stop();
        loop.advance(5.0);
        ASSERT_TRUE(run.isDone()) << when;
        const auto outcome = run.result();
        EXPECT_TRUE(outcome == JumpOutcome::panelGone() ||
                    failure(outcome) == "File dialog lost focus — jump stopped")
            << when << ": " << failure(outcome);
        host.running = true;
        world.remove(dialog.window);
        sheet.reset();
        showDialog(editor, true);
    }
}

TEST_F(JumpFixture, OwnDemonstrationDialogStaysCurrentWhateverIsInFront) {
    sheet.reset();
    world.remove(dialog.window);
    host.panels.removeAll();
    showDialog(ownPID, true);
    world.activate(other);

    EXPECT_EQ(failure(jump(folders.path("Target"))), "File dialog lost focus — jump stopped");
    host.selfDemo = true;
    // The dialog counts as current, but keys still only go to a process in front, so
    // nothing is typed into the other application.
    EXPECT_EQ(failure(jump(folders.path("Target"))), "Go to Folder field did not appear");
    EXPECT_TRUE(world.log(Kind::key).empty());
}

TEST_F(JumpFixture, UndoWalksBackThroughEveryJumpAndThenHasNothingLeft) {
    ASSERT_TRUE(jump(folders.path("Target")).isSuccess());
    ASSERT_TRUE(jump(folders.path("Other")).isSuccess());
    host.emitted.clear();

    EXPECT_EQ(undo(), JumpOutcome::undone(folders.path("Target")));
    EXPECT_EQ(undo(), JumpOutcome::undone(folders.path("Start")));
    EXPECT_EQ(failure(undo()), "nothing to undo");
    EXPECT_EQ(sheet->visited().back(), folders.path("Start"));
    EXPECT_EQ(host.emitted,
              (std::vector<PanelEvent>{PanelEvent::directoryChanged(id, folders.path("Target")),
                                       PanelEvent::directoryChanged(id, folders.path("Start"))}));
    EXPECT_EQ(world.text(dialog.nameField), "Report.txt");
}

TEST_F(JumpFixture, UndoDropsEntriesItCannotUseAndReachesTheOneBefore) {
    ASSERT_TRUE(jump(folders.path("Target")).isSuccess());
    host.undo.push(UndoEntry{id, std::nullopt, folders.path("Other"), std::nullopt, 1.0});
    EXPECT_EQ(failure(undo()), "previous directory unknown");
    host.undo.push(
        UndoEntry{id, folders.path() + "/Gone", folders.path("Other"), std::nullopt, 2.0});
    EXPECT_EQ(undo(), JumpOutcome::targetUnavailable(folders.path() + "/Gone"));
    EXPECT_TRUE(world.log(Kind::key).size() == 1u) << "neither touched the dialog";
    EXPECT_EQ(undo(), JumpOutcome::undone(folders.path("Start")));
}

TEST_F(JumpFixture, FailedUndoKeepsItsEntryAndAGoneDialogGivesPanelGone) {
    ASSERT_TRUE(jump(folders.path("Target")).isSuccess());
    const auto entry = jumps.undoEntry(id);
    sheet->script.opens = false;
    EXPECT_EQ(failure(undo()), "Go to Folder field did not appear");
    EXPECT_EQ(jumps.undoEntry(id), entry);

    host.panels.removeAll();
    EXPECT_EQ(undo(), JumpOutcome::panelGone());
}

struct TypingCase {
    const char* name;
    double keyAgo;        // seconds since the user's last key; negative: none
    double textAgo;       // seconds since a text change in the dialog's process; negative: none
    double syntheticAgo;  // seconds since a key of ours; negative: none
    bool suppressed;      // a jump's suppression window is open
    bool otherInFront;
    double interval;
    bool typing;
};

class TypingCheck : public JumpFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingCheck, Decides) {
    const auto& row = GetParam();
    loop.advance(5.0);  // the dialog appeared 5 s before everything below
    const double checkAt = loop.clock().now() + 2.0;
    if (row.keyAgo >= 0) {
        loop.advance(checkAt - row.keyAgo - loop.clock().now());
        world.userPressKey(KeyCode::a);
    }
    if (row.textAgo >= 0)
        host.guard.recordTextActivity(editor, checkAt - row.textAgo);
    if (row.syntheticAgo >= 0)
        host.guard.recordSyntheticKey(checkAt - row.syntheticAgo);
    if (row.suppressed)
        host.guard.beginSuppression(checkAt - 1.0);
    if (row.otherInFront)
        world.activate(other);
    loop.advance(checkAt - loop.clock().now());
    EXPECT_EQ(jumps.protection().isUserTyping(id, row.interval), row.typing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingCheck,
    ::testing::Values(TypingCase{"KeyHalfSecondAgo", 0.5, -1, -1, false, false, 0.8, true},
                      TypingCase{"ZeroInterval", 0.5, -1, -1, false, false, 0.0, false},
                      TypingCase{"KeyTooLongAgo", 0.9, -1, -1, false, false, 0.8, false},
                      TypingCase{"NoKeyAtAll", -1, -1, -1, false, false, 0.8, false},
                      TypingCase{"OurOwnKey", 0.5, -1, 0.7, false, false, 0.8, false},
                      TypingCase{"OurKeyLongBefore", 0.5, -1, 0.9, false, false, 0.8, true},
                      TypingCase{"InsideSuppression", 0.5, -1, -1, true, false, 0.8, false},
                      TypingCase{"OtherAppInFront", 0.5, -1, -1, false, true, 0.8, false},
                      TypingCase{"TextChangeWithOtherAppInFront", -1, 0.2, -1, false, true, 0.8,
                                 true},
                      TypingCase{"OldTextChange", -1, 0.9, -1, false, false, 0.8, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JumpFixture, KeysAndTextBeforeTheDialogAppearedAreNotTyping) {
    sheet.reset();
    world.remove(dialog.window);
    host.panels.removeAll();
    world.userPressKey(KeyCode::a);
    host.guard.recordTextActivity(editor, loop.clock().now());
    loop.advance(0.2);
    showDialog(editor, true);
    loop.advance(0.3);
    EXPECT_FALSE(jumps.protection().isUserTyping(id, 0.8));
    EXPECT_FALSE(jumps.protection().isUserTyping(Uuid{}, 0.8));
}

TEST_F(JumpFixture, SnapshotKeepsTheSelectionAndRestoreWritesOnlyWhatDiffers) {
    const auto snapshot = jumps.protection().snapshotFilename(id);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->value, "Report.txt");
    EXPECT_EQ(snapshot->selectionLocation, 0);
    EXPECT_EQ(snapshot->selectionLength, 6);
    EXPECT_EQ(snapshot->capturedAt, loop.clock().now());
    EXPECT_FALSE(snapshot->userIsTyping);

    world.focus(dialog.list);
    world.setAttribute(dialog.nameField, "AXSelectedTextRange", AXRange{10, 0});
    const auto node = std::optional(AXNodeRef::element(dialog.nameField));
    EXPECT_TRUE(jumps.protection().restore(*snapshot, node, [] { return true; }));
    const auto writes = world.log(Kind::write);
    EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [](const auto& w) {
        return w.attribute == "AXValue";
    })) << "the text was already right";
    EXPECT_EQ(world.focusedElement(editor), dialog.nameField);
    EXPECT_EQ(world.selectedRange(dialog.nameField), (AXRange{0, 6}));

    world.setAttribute(dialog.nameField, "AXValue", AXText{""});
    EXPECT_FALSE(jumps.protection().restore(*snapshot, node, [] { return false; }))
        << "nothing is written into a dialog that is not current";
    EXPECT_EQ(world.text(dialog.nameField), "");
    world.refuseWrites(dialog.nameField);
    EXPECT_FALSE(jumps.protection().restore(*snapshot, node, [] { return true; }));
}

TEST_F(JumpFixture, SnapshotFindsTheFieldAfreshAndRefusesOpenDialogs) {
    host.panels.panels.begin()->second.filenameNode.reset();
    EXPECT_EQ(jumps.protection().snapshotFilename(id)->value, "Report.txt");
    world.failReads(dialog.nameField);
    EXPECT_FALSE(jumps.protection().snapshotFilename(id));
    EXPECT_EQ(failure(jump(folders.path("Target"))), "Could not snapshot original filename");
    EXPECT_TRUE(world.log(Kind::key).empty());
}

}  // namespace
}  // namespace wayrune
