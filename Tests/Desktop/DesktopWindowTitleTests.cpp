// The window-title provider against a real Qt document window (the project's fixture),
// known to the desktop by a desktop file of its own, with and without its Save dialog in
// front. Every wait has a deadline.
#include "ContextCaptureFixture.hpp"

namespace wayrune::desktoptest {
namespace {

constexpr double windowDeadline = 5.0;
constexpr double dialogDeadline = 5.0;

constexpr const char* desktopID = "wayrune-notes";
constexpr const char* appName = "Wayrune Notes";
constexpr const char* document = "Quarterly plan.odt";

std::string documentFixture() {
    return (fs::path(WAYRUNE_DESKTOP_BINARIES) / "wayrune-qt-document-window").string();
}

struct DesktopWindowTitleTest : ContextCaptureFixture {
    void SetUp() override {
        // Before the workspaces read the desktop files.
        const char* data = std::getenv("XDG_DATA_HOME");
        ASSERT_TRUE(data) << "run through scripts/desktop-test.sh";
        const auto folder = fs::path(data) / "applications";
        fs::create_directories(folder);
        std::ofstream(folder / (std::string(desktopID) + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=" << appName
            << "\nExec=" << documentFixture() << "\n";
        ContextCaptureFixture::SetUp();
    }

    void expectTheDocument(const std::optional<ContextSnapshot>& snapshot) {
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->captureMethod, "ax-title");
        EXPECT_FALSE(snapshot->isPrivate);
        EXPECT_EQ(snapshot->primaryKey,
                  ContextKey::windowTitle(document, desktopID, AppCategory::other));
        EXPECT_EQ(snapshot->windowTitle, std::string(document) + "* — " + appName);
    }
};

TEST_F(DesktopWindowTitleTest, DocumentWindowGivesItsCleanedDocumentName) {
    auto& editor = launch({documentFixture(), "--document", document, "--app", appName});
    ASSERT_TRUE(waitForActiveFrame(editor.processID(), document, windowDeadline))
        << "active: \"" << activeFrameTitle(editor.processID()) << "\"";
    const auto host = frontmostHost();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->bundleID, desktopID);
    EXPECT_EQ(host->appName, appName);
    expectTheDocument(capture(*host));

    // Save As: the dialog takes the focus and the title is read from the window behind it.
    ASSERT_TRUE(pressKeys({"Control_L", "s"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.host, *host);
    expectTheDocument(capture(panel.host));
}

// Two windows of one GTK application; the one activated last is in front, and the Save
// dialog opens for the other: the context is the dialog's own parent window.
TEST_F(DesktopWindowTitleTest, TheDialogOfTheWindowBehindGivesThatWindowsTitle) {
    for (const std::string gtk : {"3", "4"}) {
        SCOPED_TRACE("GTK " + gtk);
        events.clear();
        auto& editor = launch({"/usr/bin/python3",
                               std::string(WAYRUNE_DESKTOP_SOURCES) + "/gtk-two-windows.py",
                               "--gtk", gtk, "--dir", (work / "x").string(), "--file", "beta.txt",
                               "Alpha notes", "Beta notes"});
        ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline + 3.0));
        const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
        EXPECT_EQ(panel.host.pid, editor.processID());
        EXPECT_EQ(panel.initialFilename, "beta.txt");
        const auto snapshot = capture(panel.host);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->windowTitle, "Beta notes");
        kill(editor.processID(), SIGTERM);
        waitForExit(editor, 3.0);
    }
}

}  // namespace
}  // namespace wayrune::desktoptest
