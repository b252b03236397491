// The running program's bar beside real dialogs, as the X server shows it: docked beside
// the frame the window manager draws, never over the dialog's title bar. GTK reports its
// dialogs with that frame, Qt as their bare client area; the bar must dock the same.

#include <string>
#include <vector>

#include "ProgramFixture.hpp"

namespace wayrune::programtest {
namespace {

class ProgramBar : public ProgramFixture {
protected:
    // Waits for the program's bar (the window of the bar's height) beside the dialog of
    // `app`, then checks it lies wholly above or below the dialog's frame and across it.
    void expectDockedBesideTheFrame(Fixture& app) {
        std::optional<ScreenRect> frame;
        ASSERT_TRUE(waitFor(20, [&] {
            return (frame = desktoptest::frameWindowOf(app.processID())).has_value();
        })) << "the dialog has no frame";
        std::optional<ScreenRect> bar;
        ASSERT_TRUE(waitFor(20,
                            [&] {
                                for (const auto& window : programWindows()) {
                                    if (window.height == 40) {
                                        bar = window;
                                        return true;
                                    }
                                }
                                return false;
                            }))
            << "program windows: " << programWindows().size();
        // The frame once more: the window manager may have placed the dialog meanwhile.
        frame = desktoptest::frameWindowOf(app.processID());
        ASSERT_TRUE(frame);
        const int barBottom = bar->y + bar->height;
        const int frameBottom = frame->y + frame->height;
        EXPECT_TRUE(barBottom <= frame->y || bar->y >= frameBottom)
            << "bar " << bar->x << "," << bar->y << " " << bar->width << "x" << bar->height
            << "; dialog frame " << frame->x << "," << frame->y << " " << frame->width << "x"
            << frame->height;
        EXPECT_LT(bar->x, frame->x + frame->width);
        EXPECT_GT(bar->x + bar->width, frame->x);
    }
};

TEST_F(ProgramBar, DocksBesideAGtkDialogsFrame) {
    const auto start = work / "Start";
    fs::create_directories(start);
    ASSERT_TRUE(startProgram());
    auto& editor =
        launch(gtk3Editor({"--save", "--dir", start.string(), "--file", "report.txt"}), true);
    expectDockedBesideTheFrame(editor);
}

TEST_F(ProgramBar, DocksBesideAQtDialogsFrameNotOverItsTitleBar) {
    const auto start = work / "Start";
    fs::create_directories(start);
    ASSERT_TRUE(startProgram());
    auto& dialog = launch({std::string(WAYRUNE_DESKTOP_BINARIES) + "/wayrune-qt-file-dialog",
                           "--save", "--dir", start.string(), "--file", "report.txt"});
    expectDockedBesideTheFrame(dialog);
}

}  // namespace
}  // namespace wayrune::programtest
