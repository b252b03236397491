// The bridge's jump on the real driver against real dialogs: zenity's GTK 3 dialogs and Qt's
// own file dialog (the project's fixture). Run by scripts/desktop-test.sh in a virtual X
// session; every wait has a deadline and nothing is retried.
#include "DesktopFixture.hpp"

#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune::desktoptest {
namespace {

constexpr double dialogDeadline = 5.0;
constexpr double jumpDeadline = 5.0;
// GTK ignores an accept pressed while it still loads a folder.
constexpr double settle = 0.6;

std::string qtFixture() {
    return (fs::path(WAYRUNE_DESKTOP_BINARIES) / "wayrune-qt-file-dialog").string();
}

struct DesktopJumpTest : DesktopFixture {
    // Runs a task of the bridge to its end; nothing when it did not end in time.
    std::optional<JumpOutcome> run(Task<JumpOutcome> task) {
        auto handle = spawn(loop, std::move(task));
        if (!waitFor(jumpDeadline, [&] { return handle.isDone(); }))
            return std::nullopt;
        return handle.result();
    }

    // The dialog of the fixture once the bridge has seen it appear, given a moment to load
    // its folder.
    ActivePanelInfo appearedPanel() {
        if (!waitForEvent<PanelEvent::Appeared>(dialogDeadline))
            return {};
        pause(settle);
        return eventsOf<PanelEvent::Appeared>().front().panel;
    }

    // The text of the dialog's shown editable field (the name of a Save dialog), as the
    // toolkit has it.
    std::string nameIn(std::int32_t pid) {
        const auto field = testBus.findDescendant(
            fixtureWindow(pid), {AccessibleState::editable, AccessibleState::showing}, {"text"});
        const auto text = field ? testBus.text(field) : std::nullopt;
        return text ? text->text : "<no field>";
    }

    // The folder the bridge last reported for the dialog.
    std::optional<std::string> reportedFolder() {
        const auto changes = eventsOf<PanelEvent::DirectoryChanged>();
        if (!changes.empty())
            return changes.back().directory;
        const auto appeared = eventsOf<PanelEvent::Appeared>();
        if (appeared.empty())
            return std::nullopt;
        return appeared.front().panel.currentDirectory;
    }

    // Jumps the dialog into each non-ASCII folder in turn, the name kept every time; the
    // last folder reached.
    std::string jumpThroughNonAsciiFolders(const ActivePanelInfo& panel, std::int32_t pid) {
        std::string target;
        for (const auto& name : nonAsciiFolderNames()) {
            target = (work / name).string();
            fs::create_directories(target);
            const auto outcome = run(bridge->jump(panel.id, target, true, false));
            EXPECT_TRUE(outcome) << name;
            if (!outcome)
                return {};
            EXPECT_NE(outcome->get<JumpOutcome::Succeeded>(), nullptr)
                << name << ": " << describe(*outcome) << "; name field " << nameIn(pid);
            EXPECT_EQ(reportedFolder(), target);
            EXPECT_EQ(nameIn(pid), "report.txt") << name;
            pause(settle);
        }
        return target;
    }

    std::vector<std::string> zenitySave() {
        return {"zenity",      "--file-selection",
                "--save",      "--title",
                "Save report", "--filename=" + (work / "x" / "report.txt").string()};
    }
};

TEST_F(DesktopJumpTest, ZenityOpenStaysOpenInAFolderHoldingASingleFile) {
    // "target" holds b.txt alone: an inline completion would complete it and accept it.
    auto& zenity = launch({"zenity", "--file-selection", "--title", "Open report",
                           "--filename=" + (work / "x").string() + "/"});
    const auto panel = appearedPanel();
    ASSERT_EQ(panel.action, PanelActionType::open);

    const auto target = (work / "target").string();
    // A manual jump (a chip click).
    const auto outcome = run(bridge->jump(panel.id, target, true, false));
    ASSERT_TRUE(outcome);
    ASSERT_NE(outcome->get<JumpOutcome::Succeeded>(), nullptr) << describe(*outcome);
    EXPECT_EQ(outcome->get<JumpOutcome::Succeeded>()->directory, target);

    EXPECT_EQ(reportedFolder(), target);

    pause(settle);
    EXPECT_FALSE(zenity.hasExited()) << "the dialog accepted " << zenity.printed();
    EXPECT_EQ(zenity.printed(), "");
    EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty());
}

TEST_F(DesktopJumpTest, AnAutomaticJumpLandsInZenityOpenUntilTheUserSelectsAFile) {
    auto& zenity = launch({"zenity", "--file-selection", "--title", "Open report",
                           "--filename=" + (work / "x").string() + "/"});
    const auto panel = appearedPanel();
    ASSERT_EQ(panel.action, PanelActionType::open);

    // GTK has selected the first file of the folder by itself: that is nobody's choice,
    // and an automatic jump goes ahead.
    const auto target = (work / "target").string();
    const auto outcome = run(bridge->jump(panel.id, target, true));
    ASSERT_TRUE(outcome);
    ASSERT_NE(outcome->get<JumpOutcome::Succeeded>(), nullptr) << describe(*outcome);
    EXPECT_EQ(reportedFolder(), target);
    pause(settle);
    EXPECT_FALSE(zenity.hasExited()) << "the dialog accepted " << zenity.printed();

    // The user clicks a file: the user has started on the dialog, and no automatic jump
    // takes that selection away.
    ASSERT_TRUE(click(findIn(fixtureWindow(zenity.processID()), "table cell", "b.txt")));
    pause(settle);
    const auto refused = run(bridge->jump(panel.id, (work / "x").string(), true));
    ASSERT_TRUE(refused);
    EXPECT_EQ(describe(*refused), "cancelled: the user is typing");
    EXPECT_EQ(reportedFolder(), target);
}

TEST_F(DesktopJumpTest, AMissingTargetIsRefusedAndTheDialogStays) {
    auto& zenity = launch(zenitySave());
    const auto panel = appearedPanel();
    ASSERT_EQ(panel.action, PanelActionType::save);

    // GTK would save a file named after a missing folder written without a trailing slash.
    const auto missing = (work / "nothere").string();
    const auto outcome = run(bridge->jump(panel.id, missing, true, false));
    ASSERT_TRUE(outcome);
    ASSERT_NE(outcome->get<JumpOutcome::TargetUnavailable>(), nullptr) << describe(*outcome);

    pause(settle);
    EXPECT_FALSE(zenity.hasExited()) << "the dialog accepted " << zenity.printed();
    EXPECT_EQ(nameIn(zenity.processID()), "report.txt");
    EXPECT_EQ(reportedFolder(), (work / "x").string());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(DesktopJumpTest, QtSaveLandsWithTheNameKeptAndSaveWritesThere) {
    auto& qt = launch({qtFixture(), "--save", "--dir", (work / "x").string(), "--file",
                       "report.txt", "--caption", "Save report", "--write"});
    const auto panel = appearedPanel();
    ASSERT_EQ(panel.action, PanelActionType::save);

    const auto target = (work / "target").string();
    const auto outcome = run(bridge->jump(panel.id, target, true));
    ASSERT_TRUE(outcome);
    const auto* succeeded = outcome->get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << describe(*outcome);
    EXPECT_EQ(succeeded->directory, target);
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(nameIn(qt.processID()), "report.txt");

    pause(settle);
    ASSERT_TRUE(click(findIn(fixtureWindow(qt.processID()), "push button", "Save")));
    ASSERT_EQ(waitForExit(qt, 5.0), 0);
    EXPECT_EQ(qt.printed(), (work / "target" / "report.txt").string() + "\n");
    EXPECT_TRUE(fs::exists(work / "target" / "report.txt"));
    EXPECT_FALSE(fs::exists(work / "x" / "report.txt"));
}

TEST_F(DesktopJumpTest, ZenitySaveJumpsIntoNonAsciiFoldersAndSavesThere) {
    auto& zenity = launch(zenitySave());
    const auto panel = appearedPanel();
    const auto last = jumpThroughNonAsciiFolders(panel, zenity.processID());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(click(findIn(fixtureWindow(zenity.processID()), "push button", "OK")));
    ASSERT_EQ(waitForExit(zenity, 3.0), 0);
    EXPECT_EQ(zenity.printed(), last + "/report.txt\n");
}

TEST_F(DesktopJumpTest, QtSaveJumpsIntoNonAsciiFoldersAndSavesThere) {
    auto& qt = launch({qtFixture(), "--save", "--dir", (work / "x").string(), "--file",
                       "report.txt", "--caption", "Save report", "--write"});
    const auto panel = appearedPanel();
    const auto last = jumpThroughNonAsciiFolders(panel, qt.processID());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(click(findIn(fixtureWindow(qt.processID()), "push button", "Save")));
    ASSERT_EQ(waitForExit(qt, 5.0), 0);
    EXPECT_EQ(qt.printed(), last + "/report.txt\n");
    EXPECT_TRUE(fs::exists(fs::path(last) / "report.txt"));
}

TEST_F(DesktopJumpTest, UndoBringsTheDialogBackToItsFirstFolder) {
    auto& zenity = launch(zenitySave());
    const auto panel = appearedPanel();
    const auto first = (work / "x").string();
    const auto target = (work / "target").string();

    const auto jumped = run(bridge->jump(panel.id, target, true, false));
    ASSERT_TRUE(jumped);
    ASSERT_NE(jumped->get<JumpOutcome::Succeeded>(), nullptr) << describe(*jumped);
    pause(settle);

    const auto undone = run(bridge->undoLastJump(panel.id));
    ASSERT_TRUE(undone);
    ASSERT_NE(undone->get<JumpOutcome::Undone>(), nullptr) << describe(*undone);
    EXPECT_EQ(undone->get<JumpOutcome::Undone>()->directory, first);
    EXPECT_EQ(reportedFolder(), first);
    EXPECT_EQ(nameIn(zenity.processID()), "report.txt");
    EXPECT_FALSE(bridge->undoEntry(panel.id));

    pause(settle);
    ASSERT_TRUE(click(findIn(fixtureWindow(zenity.processID()), "push button", "OK")));
    ASSERT_EQ(waitForExit(zenity, 3.0), 0);
    EXPECT_EQ(zenity.printed(), first + "/report.txt\n");
}

TEST_F(DesktopJumpTest, AnAutomaticJumpAsTheDialogAppearsLandsWithTheNameKept) {
    // The program jumps as soon as it sees the dialog, while GTK may still be loading the
    // folder it opened in; the dialog's own start is nobody's typing.
    auto& zenity = launch(zenitySave());
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    const auto target = (work / "target").string();
    const auto outcome = run(bridge->jump(panel.id, target, true));
    ASSERT_TRUE(outcome);
    ASSERT_NE(outcome->get<JumpOutcome::Succeeded>(), nullptr)
        << describe(*outcome) << "; name field " << nameIn(zenity.processID());
    EXPECT_EQ(reportedFolder(), target);
    EXPECT_EQ(nameIn(zenity.processID()), "report.txt");

    pause(settle);
    ASSERT_TRUE(click(findIn(fixtureWindow(zenity.processID()), "push button", "OK")));
    ASSERT_EQ(waitForExit(zenity, 3.0), 0);
    EXPECT_EQ(zenity.printed(), target + "/report.txt\n");
}

TEST_F(DesktopJumpTest, WhatTheUserDidSinceTheDialogAppearedCallsOffAnAutomaticJump) {
    // However long ago: a click into the name field, or a path half typed there.
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> keys;
        const char* typed;  // what the name then holds, wherever the click put the caret
    };
    const std::vector<Case> cases{
        {"a click", {}, "report.txt"},
        {"a half-typed path", {{"d"}, {"r"}, {"a"}, {"slash"}, {"p"}}, "dra/p"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& [what, keys, typed] = cases[index];
        SCOPED_TRACE(what);
        auto& zenity = launch(zenitySave());
        ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline, index + 1));
        const auto panel = eventsOf<PanelEvent::Appeared>().back().panel;
        pause(settle);
        const auto field =
            testBus.findDescendant(fixtureWindow(zenity.processID()),
                                   {AccessibleState::editable, AccessibleState::showing}, {"text"});
        ASSERT_TRUE(click(field));
        // The window manager holds a click on a window until it has focused it, and lets
        // keys through meanwhile: type once the click has put the caret down (it clears
        // the selection of the name's stem the dialog opened with).
        ASSERT_TRUE(waitFor(2.0, [&] {
            const auto text = testBus.text(field);
            return text && text->selectionStart == text->selectionEnd;
        })) << "the click never reached the name field";
        for (const auto& key : keys)
            ASSERT_TRUE(pressKeys(key));
        ASSERT_TRUE(waitFor(2.0, [&] {
            return nameIn(zenity.processID()).find(typed) != std::string::npos;
        })) << nameIn(zenity.processID());
        const auto name = nameIn(zenity.processID());
        pause(bridge->typingGuardInterval() + 0.5);

        const auto outcome = run(bridge->jump(panel.id, (work / "target").string(), true));
        ASSERT_TRUE(outcome);
        EXPECT_NE(outcome->get<JumpOutcome::CancelledUserTyping>(), nullptr) << describe(*outcome);
        pause(settle);
        EXPECT_TRUE(eventsOf<PanelEvent::DirectoryChanged>().empty());
        EXPECT_FALSE(zenity.hasExited()) << "the dialog accepted " << zenity.printed();
        EXPECT_EQ(nameIn(zenity.processID()), name);
        EXPECT_FALSE(fs::exists(work / "x" / "dra")) << "nothing saved at the half-typed path";
    }
}

TEST_F(DesktopJumpTest, TheUserTypingInTheDialogCallsOffAnAutomaticJump) {
    auto& zenity = launch(zenitySave());
    const auto panel = appearedPanel();

    // The user types on in the name field; the jump comes while the typing is fresh. The
    // bridge tells it from the name field's changes: keys from the XTest keyboard, as
    // these are, are the bridge's own kind and never count as the user's.
    ASSERT_TRUE(pressKeys({"v"}));
    ASSERT_TRUE(pressKeys({"2"}));
    ASSERT_TRUE(waitFor(2.0, [&] {
        return bridge->isUserTyping(panel.id, bridge->typingGuardInterval());
    })) << "the bridge never saw the typing";
    const auto outcome = run(bridge->jump(panel.id, (work / "target").string(), true));
    ASSERT_TRUE(outcome);
    EXPECT_NE(outcome->get<JumpOutcome::CancelledUserTyping>(), nullptr) << describe(*outcome);

    pause(settle);
    EXPECT_EQ(reportedFolder(), (work / "x").string());
    EXPECT_FALSE(zenity.hasExited());
    const auto name = nameIn(zenity.processID());
    EXPECT_NE(name.find("v2"), std::string::npos) << name;
}

}  // namespace
}  // namespace wayrune::desktoptest
