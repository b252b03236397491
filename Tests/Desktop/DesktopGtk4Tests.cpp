// The bridge on the real driver against GTK 4's own file chooser dialog (the project's
// fixture, run with Debian's Python and its GTK 4 bindings). Run by scripts/desktop-test.sh
// in a virtual X session; every wait has a deadline and nothing is retried.
#include "DesktopFixture.hpp"
#include "DesktopWindows.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune::desktoptest {
namespace {

constexpr double dialogDeadline = 6.0;  // Python and GTK 4 take a moment to start
constexpr double changeDeadline = 3.0;
constexpr double dismissalDeadline = 7.0;  // a Save dialog's confirmation checks take 4 s
// GTK ignores an accept pressed while it still loads a folder.
constexpr double settle = 0.6;

std::vector<std::string> gtk4Fixture(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/usr/bin/python3", std::string(WAYRUNE_DESKTOP_SOURCES) +
                                                                 "/gtk4-file-dialog.py"});
    return arguments;
}

struct DesktopGtk4Test : DesktopFixture {
    // GTK 4 places its objects within their window: the screen point is the window's
    // origin plus that.
    bool clickIn(std::int32_t pid, AtspiNode node) {
        const auto window = clientWindowOf(pid);
        const auto frame = testBus.extents(node);
        if (!window || !frame || frame->width <= 0)
            return false;
        return clickAt(window->x + static_cast<int>(frame->x + frame->width / 2),
                       window->y + static_cast<int>(frame->y + frame->height / 2));
    }
    // GTK 4's objects are visible but never report SHOWING: found by role and name.
    AtspiNode find(AtspiNode root, const std::string& role, const std::string& name) {
        std::vector<AtspiNode> stack{root};
        int budget = 3000;
        while (!stack.empty() && budget-- > 0) {
            const auto node = stack.back();
            stack.pop_back();
            const auto extents = testBus.extents(node);
            if (testBus.role(node) == role && testBus.name(node) == name && extents &&
                extents->width > 0) {
                return node;
            }
            const auto count = testBus.childCount(node);
            for (std::int32_t i = count - 1; i >= 0; --i) {
                if (const auto child = testBus.childAt(node, i))
                    stack.push_back(child);
            }
        }
        return 0;
    }
    std::string nameFieldText(std::int32_t pid) {
        const auto field = find(fixtureWindow(pid), "text", "Name:");
        const auto text = field ? testBus.text(field) : std::nullopt;
        return text ? text->text : "<no field>";
    }
};

TEST_F(DesktopGtk4Test, SaveIsDetectedFollowedAndCancelled) {
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Save report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, "report.txt");
    EXPECT_EQ(panel.host.pid, gtk.processID());
    const auto client = clientWindowOf(gtk.processID());
    ASSERT_TRUE(client);
    const double height = bridge->driver().mainDisplayHeight().value_or(0);
    EXPECT_NEAR(panel.frame.x, client->x, 2);
    EXPECT_NEAR(panel.frame.y, height - client->y - client->height, 2);
    EXPECT_NEAR(panel.frame.width, client->width, 2);
    EXPECT_NEAR(panel.frame.height, client->height, 2);

    // The user goes up one folder with the path bar.
    const auto window = fixtureWindow(gtk.processID());
    const auto parentLabel = find(window, "label", work.filename().string());
    ASSERT_NE(parentLabel, 0u);
    ASSERT_TRUE(clickIn(gtk.processID(), parentLabel));
    ASSERT_TRUE(waitForEvent<PanelEvent::DirectoryChanged>(changeDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::DirectoryChanged>().back().directory, work.string());

    pause(settle);
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Cancel Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_FALSE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, work.string());
    EXPECT_EQ(waitForExit(gtk, 3.0), 1);
}

TEST_F(DesktopGtk4Test, SaveConfirmedThroughTheFileSystem) {
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Export", "--write"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    pause(settle);
    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Save Save")));
    // The fixture writes the file itself once the dialog has gone, as an editor does.
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "x").string());
    EXPECT_EQ(waitForExit(gtk, 3.0), 0);
    EXPECT_EQ(gtk.printed(), (work / "x" / "report.txt").string() + "\n");
}

// An application's choice is a drop-down beside GTK's controls, showing "Current Locale
// (UTF-8)": it is not the dialog's location, and the confirmed Save keeps its folder.
TEST_F(DesktopGtk4Test, SaveWithAnEncodingChoiceKeepsItsFolder) {
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Export", "--write", "--choice"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().front().panel.currentDirectory,
              (work / "x").string());
    pause(settle);
    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Save Save")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "x").string());
    EXPECT_EQ(waitForExit(gtk, 3.0), 0);
}

TEST_F(DesktopGtk4Test, OpenIsDetectedAndCancelled) {
    auto& gtk =
        launch(gtk4Fixture({"--open", "--dir", (work / "x").string(), "--caption", "Open report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::open);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, std::nullopt);
    pause(settle);
    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Cancel Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_FALSE(eventsOf<PanelEvent::Dismissed>().front().confirmed);
    EXPECT_EQ(waitForExit(gtk, 3.0), 1);
}

TEST_F(DesktopGtk4Test, SaveJumpsWithTheFileNameKept) {
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Save report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    pause(settle);

    // "target" holds one file, which GTK may complete inline into the typed folder path.
    const auto target = (work / "target").string();
    auto run = spawn(loop, bridge->jump(panel.id, target, true, false));
    ASSERT_TRUE(waitFor(6.0, [&] { return run.isDone(); }));
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    const auto* failed = outcome.get<JumpOutcome::Failed>();
    ASSERT_NE(succeeded, nullptr) << "outcome " << outcome.value.index() << " "
                                  << (failed ? failed->reason : "") << "; name field "
                                  << nameFieldText(gtk.processID());
    EXPECT_EQ(succeeded->directory, target);
    EXPECT_TRUE(succeeded->filenameRestored);
    EXPECT_EQ(nameFieldText(gtk.processID()), "report.txt");
    EXPECT_FALSE(gtk.hasExited());

    // Accept is the user's; GTK ignores it while it still loads the folder.
    pause(settle);
    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Save Save")));
    ASSERT_EQ(waitForExit(gtk, 3.0), 0);
    EXPECT_EQ(gtk.printed(), target + "/report.txt\n");
}

TEST_F(DesktopGtk4Test, SaveJumpsIntoNonAsciiFoldersTypingEachCharacterAsItself) {
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Save report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    pause(settle);

    // Every name in one path, one folder inside the other: characters the keyboard map
    // lacks are typed through borrowed key codes, more of them than there are codes, and no
    // character may arrive as another one's symbol.
    auto folder = work;
    for (const auto& name : nonAsciiFolderNames())
        folder /= name;
    const auto target = folder.string();
    fs::create_directories(target);
    auto run = spawn(loop, bridge->jump(panel.id, target, true, false));
    ASSERT_TRUE(waitFor(20.0, [&] { return run.isDone(); }));
    const auto outcome = run.result();
    ASSERT_NE(outcome.get<JumpOutcome::Succeeded>(), nullptr)
        << describe(outcome) << "; name field " << nameFieldText(gtk.processID());
    EXPECT_EQ(outcome.get<JumpOutcome::Succeeded>()->directory, target);
    EXPECT_EQ(nameFieldText(gtk.processID()), "report.txt");
    pause(settle);

    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Save Save")));
    ASSERT_EQ(waitForExit(gtk, 3.0), 0);
    EXPECT_EQ(gtk.printed(), target + "/report.txt\n");
}

TEST_F(DesktopGtk4Test, AnAutomaticJumpAsTheDialogAppearsLandsWithTheNameKept) {
    // GTK 4 fills in and selects the name as it starts: nobody's typing.
    auto& gtk = launch(gtk4Fixture({"--save", "--dir", (work / "x").string(), "--file",
                                    "report.txt", "--caption", "Save report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    const auto target = (work / "target").string();
    auto run = spawn(loop, bridge->jump(panel.id, target, true, true));
    ASSERT_TRUE(waitFor(8.0, [&] { return run.isDone(); }));
    const auto outcome = run.result();
    ASSERT_NE(outcome.get<JumpOutcome::Succeeded>(), nullptr)
        << describe(outcome) << "; name field " << nameFieldText(gtk.processID());
    EXPECT_EQ(nameFieldText(gtk.processID()), "report.txt");
    pause(settle);
    EXPECT_FALSE(gtk.hasExited()) << "printed " << gtk.printed();
}

TEST_F(DesktopGtk4Test, OpenJumpsIntoAFolderOfOneFileAndAcceptsNothing) {
    auto& gtk =
        launch(gtk4Fixture({"--open", "--dir", (work / "x").string(), "--caption", "Open report"}));
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    pause(settle);

    // The folder's only file must not be completed into the path and opened.
    const auto target = (work / "target").string();
    auto run = spawn(loop, bridge->jump(panel.id, target, false, false));
    ASSERT_TRUE(waitFor(6.0, [&] { return run.isDone(); }));
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << describe(outcome);
    EXPECT_EQ(succeeded->directory, target);
    pause(1.0);
    EXPECT_FALSE(gtk.hasExited()) << "printed " << gtk.printed();

    const auto window = fixtureWindow(gtk.processID());
    ASSERT_TRUE(clickIn(gtk.processID(), find(window, "push button", "_Cancel Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::Dismissed>().front().finalDirectory, target);
    EXPECT_EQ(waitForExit(gtk, 3.0), 1);
}

}  // namespace
}  // namespace wayrune::desktoptest
