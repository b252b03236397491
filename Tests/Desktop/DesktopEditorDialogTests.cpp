// The bridge on the Save dialog of a GTK 3 "editor" that stays open after it: the dialog
// carries the editor's own combo boxes, and its end is seen while the application lives on.

#include "DesktopFixture.hpp"

namespace wayrune::desktoptest {
namespace {

using DesktopEditorDialogTest = DesktopFixture;

std::vector<std::string> editor(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/usr/bin/python3", std::string(WAYRUNE_DESKTOP_SOURCES) +
                                                                 "/gtk3-editor-dialog.py"});
    return arguments;
}

TEST_F(DesktopEditorDialogTest, ConfirmedSaveIsSeenWhileTheEditorStaysOpen) {
    auto& app = launch(editor(
        {"--save", "--dir", (work / "x").string(), "--file", "report.txt", "--repeat", "2"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(20));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, "report.txt");
    pause(1.0);

    AtspiNode dialog = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        for (const auto application : testBus.applications()) {
            if (testBus.processOf(application) != app.processID())
                continue;
            for (std::int32_t i = 0; i < testBus.childCount(application); ++i) {
                const auto window = testBus.childAt(application, i);
                if (testBus.name(window) == "GTK 3 Editor")
                    dialog = window;
            }
        }
        return dialog != 0;
    }));
    ASSERT_TRUE(click(findIn(dialog, "push button", "Save")));
    ASSERT_TRUE(waitFor(5, [&] { return app.printed().find("ready") != std::string::npos; }));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(10));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "x").string());
}

}  // namespace
}  // namespace wayrune::desktoptest
