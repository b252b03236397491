// What the running program learns from a confirmed Save when the moment is awkward: the
// application quits as soon as it has saved, or the user saves the instant the dialog
// comes up.

#include <fstream>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramLearning : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        installDesktopEntry("zenity", "Zenity");
        learned = work / "Ablage für Berichte";
        fs::create_directories(learned);
    }

    // Whether the database holds a Save rule for `folder`, polled for a while: the
    // program confirms a Save by watching the folder for a few seconds.
    bool learns(const fs::path& folder) {
        return waitFor(15, [&] {
            for (const auto& rule : storedRules()) {
                if (rule.action == "save" && rule.folderPath == folder.string())
                    return true;
            }
            return false;
        });
    }

    std::string rulesText() const {
        std::string text;
        for (const auto& rule : storedRules())
            text += rule.action + " " + rule.sourceType + " " + rule.value + " " + rule.folderPath +
                    "\n";
        return text.empty() ? "no rules" : text;
    }

    bool programSaw(const std::string& line) {
        return waitFor(20, [&] { return programLog().find(line) != std::string::npos; });
    }

    AtspiNode dialogTitled(Fixture& application, const std::string& title) {
        AtspiNode dialog = 0;
        EXPECT_TRUE(waitFor(
            20, [&] { return (dialog = windowTitled(application.processID(), title)) != 0; }));
        return dialog;
    }

    fs::path learned;
};

// An editor that exits as soon as it has written the file: the application leaves the bus
// together with its dialog, and the Save is still learned.
TEST_F(ProgramLearning, LearnsTheSaveOfAnEditorThatQuitsRightAfterSaving) {
    ASSERT_TRUE(startProgram());
    auto& editor =
        launch(gtk3Editor({"--save", "--dir", learned.string(), "--file", "report.txt"}));
    const auto dialog = dialogTitled(editor, "GTK 3 Editor");
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(programSaw("Context captured")) << programLog();
    ASSERT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == "report.txt"; }));

    ASSERT_TRUE(desktoptest::pressKeys({"Return"}));
    ASSERT_EQ(editor.waitForExit(10), 0);
    ASSERT_TRUE(fs::exists(learned / "report.txt"));
    EXPECT_TRUE(learns(learned)) << rulesText();
}

// zenity prints the chosen path and quits; the file is the caller's business, so the
// click on its accept button ("OK") is what says the Save was made.
TEST_F(ProgramLearning, LearnsAClickedSaveOfADialogThatQuitsWithoutWritingTheFile) {
    ASSERT_TRUE(startProgram());
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Save report",
                           "--filename=" + (learned / "report.txt").string()});
    const auto dialog = dialogTitled(zenity, "Save report");
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(programSaw("Context captured")) << programLog();
    ASSERT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == "report.txt"; }));

    const auto accept = findIn(dialog, "push button", "OK");
    ASSERT_NE(accept, 0);
    ASSERT_TRUE(click(accept));
    ASSERT_EQ(zenity.waitForExit(10), 0);
    EXPECT_EQ(zenity.printed(), (learned / "report.txt").string() + "\n");
    EXPECT_FALSE(fs::exists(learned / "report.txt"));
    EXPECT_TRUE(learns(learned)) << rulesText();
}

// The user saves the moment the program has seen the dialog, before it has read what the
// dialog is for: the Save is learned all the same.
TEST_F(ProgramLearning, LearnsASaveConfirmedTheMomentTheDialogAppears) {
    ASSERT_TRUE(startProgram());
    auto& editor = launch(
        gtk3Editor({"--save", "--dir", learned.string(), "--file", "report.txt", "--repeat", "2"}),
        true);
    const auto dialog = dialogTitled(editor, "GTK 3 Editor");
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(waitFor(5, [&] { return gtk3FileName(dialog) == "report.txt"; }));
    ASSERT_TRUE(programSaw("Panel appeared (action=save")) << programLog();

    ASSERT_TRUE(desktoptest::pressKeys({"Return"}));
    ASSERT_TRUE(waitFor(10, [&] { return fs::exists(learned / "report.txt"); }));
    EXPECT_TRUE(learns(learned)) << rulesText();
}

}  // namespace
}  // namespace wayrune::programtest
