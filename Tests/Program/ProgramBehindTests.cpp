// A Save dialog that an application opens while another application's window is the active
// one: the window manager leaves the focus where it is, and the dialog waits, unfocused,
// for the user. Once the user activates it, the program brings it to the learned folder
// with the suggested name kept, and the bar docks beside it.

#include "DesktopInput.hpp"
#include "DesktopWindows.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramBehind : public ProgramFixture {};

TEST_F(ProgramBehind, ADialogOpenedBehindTheActiveWindowIsJumpedOnceTheUserActivatesIt) {
    const auto learned = work / "Gelernt für später";
    const auto other = work / "Other";
    fs::create_directories(learned);
    fs::create_directories(other);
    ASSERT_TRUE(startProgram());

    // A first Save teaches the program the editor's folder.
    auto& editor = launch(gtk3Editor({"--save", "--dir", learned.string(), "--dir", other.string(),
                                      "--file", "report.txt", "--repeat", "2"}),
                          true);
    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    ASSERT_TRUE(waitFor(10, [&] { return !programWindows().empty(); }));
    ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
    ASSERT_TRUE(waitFor(10, [&] { return editor.printed().find("ready") != std::string::npos; }));
    ASSERT_TRUE(waitFor(15, [&] { return !storedRules().empty(); }));

    // Another application's window is the active one when the editor opens its next Save
    // dialog, in another folder.
    auto& front = launch({"zenity", "--info", "--title", "Front", "--text", "In front"});
    AtspiNode frontWindow = 0;
    ASSERT_TRUE(waitFor(20, [&] {
        frontWindow = windowTitled(front.processID(), "Front");
        return frontWindow != 0 && bus.states(frontWindow).has(AccessibleState::active);
    }));
    ASSERT_TRUE(editor.send("next"));
    dialog = 0;
    ASSERT_TRUE(waitFor(
        20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
    ASSERT_TRUE(waitFor(10, [&] { return gtk3ShownFolderName(dialog) == "Other"; }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    ASSERT_FALSE(bus.states(dialog).has(AccessibleState::active))
        << "the window manager gave the dialog the focus; nothing is behind";

    // The user clicks the dialog's title bar.
    const auto frame = frameAround(editor.processID(), dialog);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(desktoptest::clickAt(frame->x + frame->width / 2, frame->y + 6));
    EXPECT_TRUE(waitFor(15,
                        [&] {
                            return gtk3ShownFolderName(dialog) == learned.filename().string() &&
                                   gtk3FileName(dialog) == "report.txt";
                        }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-")
        << ", name: " << gtk3FileName(dialog).value_or("-");
    // The bar, the program's largest window, docked just above or below the dialog's frame.
    const auto docked = [&] {
        const auto now = desktoptest::frameWindowOf(editor.processID());
        for (const auto& bar : programWindows()) {
            if (!now || bar.width < 200)
                continue;
            const int above = now->y - (bar.y + bar.height);
            const int below = bar.y - (now->y + now->height);
            if ((above >= 0 && above <= 40) || (below >= 0 && below <= 40))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor(10, docked)) << "no bar beside the dialog";
}

}  // namespace
}  // namespace wayrune::programtest
