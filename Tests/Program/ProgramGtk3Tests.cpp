// The program on a GTK 3 application, as a user meets it: a Save is learned, the next Save
// dialog comes up in the learned folder with the suggested name kept, and the bar's undo
// takes it back.

#include <chrono>
#include <fstream>

#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

using SteadyClock = std::chrono::steady_clock;

class ProgramGtk3 : public ProgramFixture {};

// An editor's Save dialog carries its own combo boxes (encoding, line ending) beside
// GTK's; none of them is the dialog's location.
// Waits for the running program to take the click on Save for a confirmation (it reports
// this dialog dismissed unconfirmed, so nothing is learned).
TEST_F(ProgramGtk3, LearnsASaveAndReturnsTheNextDialogThereKeepingTheName) {
    const auto start = work / "Start";
    const auto learned = work / "Notes de réunion Ω été";
    fs::create_directories(start);
    fs::create_directories(learned);
    std::ofstream(start / "old.txt") << "old";
    ASSERT_TRUE(startProgram());

    auto& editor = launch(gtk3Editor({"--save", "--dir", learned.string(), "--dir", start.string(),
                                      "--file", "report.txt", "--repeat", "2"}),
                          true);
    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    ASSERT_TRUE(waitFor(10, [&] {
        return gtk3ShownFolderName(dialog) == learned.filename().string();
    })) << gtk3ShownFolderName(dialog).value_or("-");
    // The user sees the bar come up beside the dialog, and saves where the dialog opened.
    ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
    const auto save = findIn(dialog, "push button", "Save");
    ASSERT_NE(save, 0);
    ASSERT_TRUE(click(save));
    ASSERT_TRUE(waitFor(10, [&] {
        return editor.printed().find((learned / "report.txt").string()) != std::string::npos;
    })) << editor.printed();

    // The database holds the rule for the application's Save dialogs.
    ASSERT_TRUE(waitFor(15,
                        [&] {
                            for (const auto& rule : storedRules()) {
                                if (rule.action == "save" && rule.folderPath == learned.string())
                                    return true;
                            }
                            return false;
                        }))
        << "rules: " << storedRules().size();

    // The next Save dialog opens in another folder and comes to the learned one by itself.
    ASSERT_TRUE(waitFor(10, [&] { return editor.printed().find("ready") != std::string::npos; }));
    ASSERT_TRUE(editor.send("next"));
    dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    const auto shown = SteadyClock::now();
    ASSERT_TRUE(
        waitFor(15, [&] { return gtk3ShownFolderName(dialog) == learned.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    RecordProperty(
        "seconds_to_learned_folder",
        std::to_string(std::chrono::duration<double>(SteadyClock::now() - shown).count()));
    EXPECT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == "report.txt"; }))
        << "name: " << gtk3FileName(dialog).value_or("-");

    // The bar is up beside the dialog, with the undo of that jump.
    AtspiNode undo = 0;
    ASSERT_TRUE(waitFor(10,
                        [&] {
                            return !programWindows().empty() &&
                                   (undo = findInProcess(programPID(), "", "Undo")) != 0;
                        }))
        << "program windows: " << programWindows().size();
    ASSERT_TRUE(click(undo));
    // Back where the dialog opened, the name as it was (GTK puts a file's name there
    // when it selects that file in the folder it enters).
    EXPECT_TRUE(waitFor(10,
                        [&] {
                            return gtk3ShownFolderName(dialog) == start.filename().string() &&
                                   gtk3FileName(dialog) == "report.txt";
                        }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-")
        << ", name: " << gtk3FileName(dialog).value_or("-");

    const auto cancel = findIn(dialog, "push button", "Cancel");
    ASSERT_NE(cancel, 0);
    click(cancel);
    EXPECT_EQ(editor.waitForExit(10), 1);
}

}  // namespace
}  // namespace wayrune::programtest
