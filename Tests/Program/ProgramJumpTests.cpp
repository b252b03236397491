// The program's automatic jump on a GTK 3 editor, as a user meets it: the remembered
// folder, whatever its letters, shown by the next Save dialog by itself with the suggested
// name kept.

#include <chrono>
#include <fstream>
#include <thread>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramJump : public ProgramFixture {};

TEST_F(ProgramJump, TheNextSaveDialogShowsARememberedNonAsciiFolderByItselfWithTheNameKept) {
    const auto start = work / "Start";
    const auto remembered = work / "Проекты 2026 · 项目资料 · Café";
    fs::create_directories(start);
    fs::create_directories(remembered);
    remember(remembered);
    ASSERT_TRUE(startProgram());

    auto& editor = launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt"}));
    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    ASSERT_TRUE(
        waitFor(15, [&] { return gtk3ShownFolderName(dialog) == remembered.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    // The name the dialog suggested is back once the jump is done.
    ASSERT_TRUE(waitFor(10, [&] { return gtk3FileName(dialog) == "report.txt"; }))
        << "name: " << gtk3FileName(dialog).value_or("-");

    // The user saves: the file lands in the remembered folder under the suggested name.
    // GTK ignores an accept pressed while it still loads the folder it just went to.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto save = findIn(dialog, "push button", "Save");
    ASSERT_NE(save, 0);
    ASSERT_TRUE(click(save));
    ASSERT_EQ(editor.waitForExit(10), 0);
    EXPECT_EQ(editor.printed(), (remembered / "report.txt").string() + "\n");
    EXPECT_TRUE(fs::exists(remembered / "report.txt"));
}

TEST_F(ProgramJump, GtkFourTypesARememberedNonAsciiFolderCharacterByCharacterKeepingTheName) {
    // GTK 4 is sent there with keys: each character must arrive as itself.
    installDesktopEntry("wayrune-gtk4-file-dialog", "GTK 4 Fixture");
    const auto start = work / "Start";
    const auto remembered = work / "Проекты 2026 · 项目资料 · Café";
    fs::create_directories(start);
    fs::create_directories(remembered);
    remember(remembered, "wayrune-gtk4-file-dialog");
    ASSERT_TRUE(startProgram());

    auto& gtk = launch(
        {"/usr/bin/python3", std::string(WAYRUNE_DESKTOP_SOURCES) + "/gtk4-file-dialog.py",
         "--save", "--dir", start.string(), "--file", "report.txt", "--caption", "Save report"});
    ASSERT_TRUE(waitFor(30, [&] {
        return programLog().find("Auto-jump succeeded (filenameRestored=true)") !=
               std::string::npos;
    })) << programLog();
    // Return in the name field, as the user accepts: the file goes where the dialog is.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(desktoptest::pressKeys({"Return"}));
    ASSERT_EQ(gtk.waitForExit(10), 0);
    EXPECT_EQ(gtk.printed(), (remembered / "report.txt").string() + "\n");
}

}  // namespace
}  // namespace wayrune::programtest
