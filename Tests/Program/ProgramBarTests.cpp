// The bar of the running program beside a real GTK 3 dialog: where it is docked, how it
// follows the dialog, and its recent-folder shortcut.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DesktopInput.hpp"
#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramBar : public ProgramFixture {
protected:
    // The program's largest viewable window: the bar (a hover preview is smaller).
    std::optional<ScreenRect> bar() const {
        const auto windows = programWindows();
        const auto largest = std::max_element(
            windows.begin(), windows.end(),
            [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
        return largest == windows.end() ? std::nullopt : std::optional<ScreenRect>(*largest);
    }

    // Saves in one application, then presses Alt+Super and `keyOfOne` (a key symbol) in
    // another application's dialog: it goes to the saved folder, the name kept.
    void expectRecentShortcutJumps(const std::string& keyOfOne);

    AtspiNode openDialog(Fixture& editor) {
        AtspiNode dialog = 0;
        EXPECT_TRUE(waitFor(
            20, [&] { return (dialog = windowTitled(editor.processID(), "GTK 3 Editor")) != 0; }));
        return dialog;
    }
};

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string text(const std::optional<ScreenRect>& r) {
    if (!r)
        return "-";
    return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->width) +
           "x" + std::to_string(r->height);
}

// Docked beside the dialog's frame (the window manager's title bar included), never over
// it, and moved with it.
TEST_F(ProgramBar, DocksBesideTheDialogsFrameAndFollowsItWhenMoved) {
    const auto start = work / "Start";
    fs::create_directories(start);
    ASSERT_TRUE(startProgram());
    auto& editor = launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt"}));
    const auto dialog = openDialog(editor);
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(waitFor(10, [&] { return bar().has_value(); }));

    const auto frame = desktoptest::frameWindowOf(editor.processID());
    const auto client = bus.extents(dialog);
    ASSERT_TRUE(frame && client);
    const auto docked = bar();
    ASSERT_TRUE(docked);
    EXPECT_FALSE(overlaps(*docked, *frame))
        << "bar " << text(docked) << " over the dialog's frame " << text(frame);
    // Beside it: touching or within a small gap above or below, and across its width.
    const int gapAbove = frame->y - (docked->y + docked->height);
    const int gapBelow = docked->y - (frame->y + frame->height);
    EXPECT_TRUE((gapAbove >= 0 && gapAbove <= 40) || (gapBelow >= 0 && gapBelow <= 40))
        << "bar " << text(docked) << ", frame " << text(frame);
    EXPECT_TRUE(docked->x + docked->width > frame->x && docked->x < frame->x + frame->width)
        << "bar " << text(docked) << ", frame " << text(frame);

    // The user drags the dialog elsewhere: the bar keeps its place beside it.
    const int dx = -60;
    const int dy = 80;
    ASSERT_TRUE(desktoptest::moveNewestWindowOf(editor.processID(), frame->x + dx, frame->y + dy));
    ASSERT_TRUE(waitFor(10,
                        [&] {
                            const auto moved = desktoptest::frameWindowOf(editor.processID());
                            return moved && moved->y == frame->y + dy;
                        }))
        << "the window manager did not move the dialog: "
        << text(desktoptest::frameWindowOf(editor.processID()));
    EXPECT_TRUE(waitFor(10,
                        [&] {
                            const auto now = bar();
                            return now && std::abs(now->x - (docked->x + dx)) <= 2 &&
                                   std::abs(now->y - (docked->y + dy)) <= 2;
                        }))
        << "bar " << text(bar()) << ", was " << text(docked) << ", dialog moved by " << dx << ","
        << dy;
}

// A Qt dialog reports its bare client area, without the frame; the bar still docks beside
// the frame, not over the title bar.
TEST_F(ProgramBar, DocksBesideAQtDialogsFrameNotOverItsTitleBar) {
    const auto start = work / "Start";
    fs::create_directories(start);
    ASSERT_TRUE(startProgram());
    auto& dialog = launch({std::string(WAYRUNE_DESKTOP_BINARIES) + "/wayrune-qt-file-dialog",
                           "--save", "--dir", start.string(), "--file", "report.txt"});
    ASSERT_TRUE(waitFor(20, [&] { return bar().has_value(); }));
    const auto frame = desktoptest::frameWindowOf(dialog.processID());
    ASSERT_TRUE(frame);
    const auto docked = bar();
    ASSERT_TRUE(docked);
    EXPECT_FALSE(overlaps(*docked, *frame))
        << "bar " << text(docked) << " over the dialog's frame " << text(frame);
    EXPECT_TRUE(docked->x + docked->width > frame->x && docked->x < frame->x + frame->width)
        << "bar " << text(docked) << ", frame " << text(frame);
}

// A folder saved into by one application is a recent folder for the next: the bar's first
// recent-folder shortcut takes another application's dialog there, the name kept.
void ProgramBar::expectRecentShortcutJumps(const std::string& keyOfOne) {
    const auto start = work / "Start";
    const auto recent = work / "Récents à garder";
    fs::create_directories(start);
    fs::create_directories(recent);
    installDesktopEntry("wayrune-gtk3-notes", "GTK 3 Notes");
    // Nothing borrowed from the other application's rule: only the shortcut moves the dialog.
    settings["enableBorrowing"] = false;
    ASSERT_TRUE(startProgram());

    // The first application saves and stays open, as an editor does.
    auto& first = launch(
        gtk3Editor({"--save", "--dir", recent.string(), "--file", "a.txt", "--repeat", "2"}));
    const auto saved = openDialog(first);
    ASSERT_NE(saved, 0);
    ASSERT_TRUE(waitFor(10, [&] { return bar().has_value(); }));
    ASSERT_TRUE(click(findIn(saved, "push button", "Save")));
    ASSERT_TRUE(waitFor(10, [&] { return first.printed().find("ready") != std::string::npos; }));
    ASSERT_TRUE(waitFor(10, [&] { return !storedRules().empty(); }));

    auto& notes = launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "notes.txt",
                                     "--app-id", "wayrune-gtk3-notes"}));
    const auto dialog = openDialog(notes);
    ASSERT_NE(dialog, 0);
    ASSERT_TRUE(waitFor(10, [&] { return bar().has_value(); }));
    ASSERT_TRUE(
        waitFor(10, [&] { return gtk3ShownFolderName(dialog) == start.filename().string(); }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-");
    ASSERT_TRUE(desktoptest::pressKeys({"Alt_L", "Super_L", keyOfOne}));
    EXPECT_TRUE(waitFor(10,
                        [&] {
                            return gtk3ShownFolderName(dialog) == recent.filename().string() &&
                                   gtk3FileName(dialog) == "notes.txt";
                        }))
        << "shown: " << gtk3ShownFolderName(dialog).value_or("-")
        << ", name: " << gtk3FileName(dialog).value_or("-");
}

TEST_F(ProgramBar, RecentFolderShortcutJumpsKeepingTheName) {
    expectRecentShortcutJumps("1");
}

// On a French layout the key in the place of 1 types "&" unshifted; it is the shortcut.
TEST_F(ProgramBar, RecentFolderShortcutJumpsOnAFrenchLayout) {
    ASSERT_EQ(std::system("setxkbmap fr"), 0);
    expectRecentShortcutJumps("ampersand");
    EXPECT_EQ(std::system("setxkbmap us"), 0);
}

}  // namespace
}  // namespace wayrune::programtest
