// The running program's automatic jump and the user's own keys: what the user types in a
// dialog calls the jump off, and what the user did in the previous dialog does not.

#include <chrono>
#include <string>
#include <thread>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramTyping : public ProgramFixture {
protected:
    AtspiNode editorDialog(Fixture& editor) {
        AtspiNode dialog = 0;
        EXPECT_TRUE(waitFor(
            20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
        return dialog;
    }

    std::size_t countInLog(const std::string& line) const {
        const auto log = programLog();
        std::size_t count = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }
};

// Saved with Return, and the editor's next Save dialog is up at once: that Return was the
// previous dialog's, and the new dialog goes to the remembered folder by itself.
TEST_F(ProgramTyping, TheNextDialogRightAfterASaveStillJumpsByItself) {
    const auto start = work / "Start";
    const auto remembered = work / "Remembered";
    fs::create_directories(start);
    fs::create_directories(remembered);
    remember(remembered);
    ASSERT_TRUE(startProgram());

    auto& editor = launch(
        gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt", "--repeat", "2"}),
        true);
    auto dialog = editorDialog(editor);
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(
        waitFor(15, [&] { return gtk3ShownFolderName(dialog) == remembered.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    ASSERT_TRUE(waitFor(10, [&] { return gtk3FileName(dialog) == "report.txt"; }));
    ASSERT_TRUE(waitFor(10, [&] { return countInLog("Auto-jump succeeded") == 1; }));
    // GTK ignores an accept pressed while it still loads the folder it just went to.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    // The next dialog is asked for before Return, so it comes as soon as this one goes.
    ASSERT_TRUE(editor.send("next"));
    ASSERT_TRUE(desktoptest::pressKeys({"Return"}));
    ASSERT_TRUE(waitFor(10, [&] { return editor.printed().find("ready") != std::string::npos; }))
        << editor.printed();
    EXPECT_EQ(editor.printed().substr(0, editor.printed().find('\n')),
              (remembered / "report.txt").string());
    dialog = editorDialog(editor);
    ASSERT_NE(dialog, 0);
    EXPECT_TRUE(
        waitFor(15, [&] { return gtk3ShownFolderName(dialog) == remembered.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    EXPECT_TRUE(waitFor(10, [&] { return countInLog("Auto-jump succeeded") == 2; }))
        << programLog();
    EXPECT_TRUE(waitFor(10, [&] { return gtk3FileName(dialog) == "report.txt"; }))
        << "name: " << gtk3FileName(dialog).value_or("-");

    if (const auto cancel = findIn(dialog, "push button", "Cancel"))
        click(cancel);
    EXPECT_EQ(editor.waitForExit(10), 1);
}

// The user starts typing a name as the dialog comes up: the automatic jump is called off,
// the dialog stays where it opened and holds exactly what the user typed.
TEST_F(ProgramTyping, TypingInTheDialogCallsOffTheAutomaticJump) {
    const auto start = work / "Start";
    const auto remembered = work / "Remembered";
    fs::create_directories(start);
    fs::create_directories(remembered);
    remember(remembered);
    ASSERT_TRUE(startProgram());

    auto& editor = launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt"}));
    const auto dialog = editorDialog(editor);
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(waitFor(10, [&] { return gtk3FileName(dialog) == "report.txt"; }));

    // GTK selects the suggested name's stem, so the first key replaces it. The user types on,
    // a key every tenth of a second, until the program has decided about its jump: the
    // keys come before it and after it, however long the program takes.
    const std::string name = "minutes-of-the-weekly-meeting-of-the-board";
    std::string typed;
    const auto decided = [&] {
        const auto log = programLog();
        return log.find("Auto-jump") != std::string::npos;
    };
    for (const char letter : name) {
        ASSERT_TRUE(desktoptest::pressKeys({letter == '-' ? "minus" : std::string(1, letter)}));
        typed += letter;
        if (decided())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(waitFor(10, decided)) << programLog();
    EXPECT_EQ(programLog().find("Auto-jump succeeded"), std::string::npos) << programLog();
    EXPECT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == typed + ".txt"; }))
        << "name: " << gtk3FileName(dialog).value_or("-") << ", typed: " << typed;
    EXPECT_EQ(gtk3ShownFolderName(dialog), start.filename().string());

    if (const auto cancel = findIn(dialog, "push button", "Cancel"))
        click(cancel);
    EXPECT_EQ(editor.waitForExit(10), 1);
    EXPECT_TRUE(fs::is_empty(start));
    EXPECT_TRUE(fs::is_empty(remembered));
}

}  // namespace
}  // namespace wayrune::programtest
