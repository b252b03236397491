// The bridge on the real driver against real dialogs: zenity's GTK 3 dialogs and Qt's own
// file dialog (the project's fixture). Run by scripts/desktop-test.sh in a virtual X
// session; every wait has a deadline and nothing is retried.
#include "DesktopFixture.hpp"

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune::desktoptest {
namespace {

// Deadlines, in real seconds.
constexpr double dialogDeadline = 5.0;
constexpr double changeDeadline = 3.0;
constexpr double dismissalDeadline = 7.0;  // a Save dialog's confirmation checks take 4 s
// GTK ignores an accept pressed while it still loads a folder.
constexpr double settle = 0.6;

std::string qtFixture() {
    return (fs::path(WAYRUNE_DESKTOP_BINARIES) / "wayrune-qt-file-dialog").string();
}

struct WindowFrames {
    PanelRect client;
    PanelRect decorated;  // with the window manager's frame (_NET_FRAME_EXTENTS)
};

// The fixture's window on the screen, as X11 has it, in bottom-left coordinates.
std::optional<WindowFrames> x11Frame(std::int32_t pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<WindowFrames> frame;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Atom clients = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom wmPID = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const auto root = DefaultRootWindow(display);
    if (XGetWindowProperty(display, root, clients, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        const auto* windows = reinterpret_cast<unsigned long*>(data);
        for (unsigned long i = 0; i < count && !frame; ++i) {
            unsigned char* pidData = nullptr;
            unsigned long pidCount = 0;
            if (XGetWindowProperty(display, windows[i], wmPID, 0, 1, False, AnyPropertyType, &type,
                                   &format, &pidCount, &after, &pidData) == Success &&
                pidData && pidCount == 1 &&
                static_cast<std::int32_t>(*reinterpret_cast<unsigned long*>(pidData)) == pid) {
                XWindowAttributes attributes;
                Window child = 0;
                int x = 0;
                int y = 0;
                if (XGetWindowAttributes(display, windows[i], &attributes) &&
                    XTranslateCoordinates(display, windows[i], root, 0, 0, &x, &y, &child)) {
                    const double height = DisplayHeight(display, DefaultScreen(display));
                    WindowFrames frames;
                    frames.client =
                        PanelRect{static_cast<double>(x), height - y - attributes.height,
                                  static_cast<double>(attributes.width),
                                  static_cast<double>(attributes.height)};
                    frames.decorated = frames.client;
                    unsigned char* edges = nullptr;
                    unsigned long edgeCount = 0;
                    if (XGetWindowProperty(display, windows[i], extents, 0, 4, False,
                                           AnyPropertyType, &type, &format, &edgeCount, &after,
                                           &edges) == Success &&
                        edges && edgeCount == 4) {
                        const auto* e = reinterpret_cast<unsigned long*>(edges);  // l r t b
                        frames.decorated = PanelRect{frames.client.x - e[0], frames.client.y - e[3],
                                                     frames.client.width + e[0] + e[1],
                                                     frames.client.height + e[2] + e[3]};
                    }
                    if (edges)
                        XFree(edges);
                    frame = frames;
                }
            }
            if (pidData)
                XFree(pidData);
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return frame;
}

bool near(const PanelRect& a, const PanelRect& b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2 &&
           std::abs(a.width - b.width) <= 2 && std::abs(a.height - b.height) <= 2;
}

// GTK reports its window with the window manager's frame, Qt its client area: either is
// the window the user sees.
void expectFrameNear(const PanelRect& reported, const WindowFrames& actual) {
    EXPECT_TRUE(near(reported, actual.client) || near(reported, actual.decorated))
        << "reported " << reported.x << "," << reported.y << " " << reported.width << "x"
        << reported.height << "; client " << actual.client.x << "," << actual.client.y << " "
        << actual.client.width << "x" << actual.client.height << "; decorated "
        << actual.decorated.x << "," << actual.decorated.y << " " << actual.decorated.width << "x"
        << actual.decorated.height;
}

using DesktopDialogTest = DesktopFixture;

TEST_F(DesktopDialogTest, ZenitySaveIsDetectedFollowedAndCancelled) {
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Save report",
                           "--filename=" + (work / "x" / "report.txt").string()});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, "report.txt");
    EXPECT_EQ(panel.host.pid, zenity.processID());
    const auto frame = x11Frame(zenity.processID());
    ASSERT_TRUE(frame);
    expectFrameNear(panel.frame, *frame);

    // The user goes to another folder (GTK's own way: a folder path in the name field).
    const auto window = fixtureWindow(zenity.processID());
    const auto field = testBus.findDescendant(
        window, {AccessibleState::editable, AccessibleState::showing}, {"text"});
    ASSERT_NE(field, 0u);
    ASSERT_TRUE(testBus.setTextContents(field, (work / "target").string() + "/"));
    ASSERT_TRUE(testBus.doAction(field, "activate"));
    ASSERT_TRUE(waitForEvent<PanelEvent::DirectoryChanged>(changeDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::DirectoryChanged>().back().directory,
              (work / "target").string());

    pause(settle);
    ASSERT_TRUE(click(findIn(window, "push button", "Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_FALSE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "target").string());
    EXPECT_EQ(waitForExit(zenity, 3.0), 1);
}

TEST_F(DesktopDialogTest, ZenitySaveJumpsWithTheFileNameKept) {
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Save report",
                           "--filename=" + (work / "x" / "report.txt").string()});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    pause(settle);

    const auto target = (work / "target").string();
    auto run = spawn(loop, bridge->jump(panel.id, target, true));
    ASSERT_TRUE(waitFor(5.0, [&] { return run.isDone(); }));
    const auto outcome = run.result();
    const auto* succeeded = outcome.get<JumpOutcome::Succeeded>();
    ASSERT_NE(succeeded, nullptr) << describe(outcome);
    EXPECT_EQ(succeeded->directory, target);
    EXPECT_TRUE(succeeded->filenameRestored);

    const auto window = fixtureWindow(zenity.processID());
    const auto field = testBus.findDescendant(
        window, {AccessibleState::editable, AccessibleState::showing}, {"text"});
    ASSERT_NE(field, 0u);
    EXPECT_EQ(testBus.text(field)->text, "report.txt");

    // Accept is the user's; GTK ignores it while it still loads the folder.
    pause(settle);
    ASSERT_TRUE(click(findIn(window, "push button", "OK")));
    ASSERT_EQ(waitForExit(zenity, 3.0), 0);
    EXPECT_EQ(zenity.printed(), target + "/report.txt\n");
}

// The dialog's end reaches the bridge over the bus, which can overtake the raw-input
// reader's news of the click on OK; the click must still count (X11InputTest shows the
// reader is synchronised). zenity only prints the choice and quits; the program that ran
// it saves the file as soon as it has read it, and reaps zenity after that (a process
// that has quit and been reaped is not scanned, and its termination ends its dialog
// unconfirmed). GTK takes the dialog apart while the bridge may be reading it (buttons
// hidden, the name field emptied), and zenity may stop answering and leave the bus on
// its way out: neither may cost the confirmation.
TEST_F(DesktopDialogTest, ZenitySaveConfirmedThroughTheFileSystem) {
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Export",
                           "--filename=" + (work / "x" / "report.txt").string()});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    pause(settle);
    const auto window = fixtureWindow(zenity.processID());
    ASSERT_TRUE(click(findIn(window, "push button", "OK")));
    ASSERT_TRUE(waitFor(3.0, [&] { return zenity.printed().ends_with("\n"); }));
    EXPECT_EQ(zenity.printed(), (work / "x" / "report.txt").string() + "\n");
    std::ofstream(work / "x" / "report.txt") << "saved";
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::AwaitingSave>().size(), 1u);
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "x").string());
    EXPECT_EQ(waitForExit(zenity, 3.0), 0);
}

// Seconds a call takes, in real time.
template <class Call>
double timed(Call call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A busy application (a browser building its dialog) lets one request run out and answers
// the next: it is asked again at once, not left alone.
TEST_F(DesktopDialogTest, OneRequestRunningOutLeavesTheApplicationAsked) {
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Save report",
                           "--filename=" + (work / "x" / "report.txt").string()});
    const auto pid = zenity.processID();
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto window = fixtureWindow(pid);
    ASSERT_NE(window, 0u);
    const auto frame = testBus.extents(window);
    ASSERT_TRUE(frame);

    // The library reports this request's time-out as an error, where most getters answer
    // empty: both count alike.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    EXPECT_FALSE(testBus.extents(window)) << "a stopped application answered";
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_TRUE(testBus.isResponding(window));
    const auto again = testBus.extents(window);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, frame->width);
}

// A dialog whose application hangs (stopped) while the bridge follows it: the first
// request into it runs out after the bus deadline, later ones fail at once, the bridge's
// passes never stall, and the dialog is not taken for gone. Once the application runs
// again it is followed as before; once it ends, it is dismissed.
TEST_F(DesktopDialogTest, AHungApplicationCostsOneDeadlineAndIsFollowedOnceItRuns) {
    auto& zenity = launch({"zenity", "--file-selection", "--save", "--title", "Save report",
                           "--filename=" + (work / "x" / "report.txt").string()});
    const auto pid = zenity.processID();
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    auto& driver = bridge->driver();
    const auto windows = driver.windows(pid);
    ASSERT_TRUE(windows && !windows->empty());
    const auto window = windows->front();

    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    // Two requests run out (250 ms each), not the library's own 11.5 s, before the
    // application is left alone.
    EXPECT_LT(timed([&] { driver.attributes(window); }), 1.5);
    // Later calls are answered without asking, far within one deadline; the median, since
    // a loaded machine may hold up any single call.
    std::vector<double> calls;
    for (int i = 0; i < 10; ++i) {
        calls.push_back(timed([&] { driver.attributes(window); }));
        calls.push_back(
            timed([&] { EXPECT_FALSE(driver.windows(pid)) << "a hung list read as empty"; }));
    }
    std::nth_element(calls.begin(), calls.begin() + calls.size() / 2, calls.end());
    EXPECT_LT(calls[calls.size() / 2], 0.1);
    // The bridge's own passes and timers, for longer than the application is left alone.
    double longestStep = 0;
    waitFor(LibAtspiSource::failFastPeriod.count() + 1.0, [&] {
        longestStep = std::max(longestStep, timed([&] { loop.advance(0); }));
        return false;
    });
    EXPECT_LT(longestStep, 1.0);
    EXPECT_TRUE(eventsOf<PanelEvent::Dismissed>().empty());

    ASSERT_EQ(kill(pid, SIGCONT), 0);
    // Running again: a folder change is followed (after the quiet period at the latest).
    const auto field = testBus.findDescendant(
        fixtureWindow(pid), {AccessibleState::editable, AccessibleState::showing}, {"text"});
    ASSERT_NE(field, 0u);
    ASSERT_TRUE(testBus.setTextContents(field, (work / "target").string() + "/"));
    ASSERT_TRUE(testBus.doAction(field, "activate"));
    ASSERT_TRUE(waitForEvent<PanelEvent::DirectoryChanged>(LibAtspiSource::failFastPeriod.count() +
                                                           changeDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::DirectoryChanged>().back().directory,
              (work / "target").string());
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u);

    // Hung again, then ended: the dialog is dismissed.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    pause(0.5);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_FALSE(eventsOf<PanelEvent::Dismissed>().front().confirmed);
    waitForExit(zenity, 3.0);
}

TEST_F(DesktopDialogTest, ZenityOpenIsDetectedAndCancelled) {
    auto& zenity = launch({"zenity", "--file-selection", "--title", "Open report",
                           "--filename=" + (work / "x").string() + "/"});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::open);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, std::nullopt);
    pause(settle);
    const auto window = fixtureWindow(zenity.processID());
    ASSERT_TRUE(click(findIn(window, "push button", "Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_FALSE(eventsOf<PanelEvent::Dismissed>().front().confirmed);
    EXPECT_EQ(eventsOf<PanelEvent::Dismissed>().front().finalDirectory, (work / "x").string());
    EXPECT_EQ(waitForExit(zenity, 3.0), 1);
}

// A file double-clicked in the list opens it: a confirmed Open in the file's folder, in
// GTK 3's list and in Qt's.
TEST_F(DesktopDialogTest, OpenOfADoubleClickedFileIsConfirmed) {
    const struct {
        const char* toolkit;
        std::vector<std::string> command;
    } cases[] = {
        {"GTK 3",
         {"zenity", "--file-selection", "--title", "Open report",
          "--filename=" + (work / "x").string() + "/"}},
        {"Qt", {qtFixture(), "--open", "--dir", (work / "x").string(), "--caption", "Open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toolkit);
        events.clear();
        auto& dialog = launch(c.command);
        ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
        pause(settle);
        const auto file = findIn(fixtureWindow(dialog.processID()), "table cell", "a.txt");
        const auto frame = testBus.extents(file);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(doubleClickAt(static_cast<int>(frame->x + frame->width / 2),
                                  static_cast<int>(frame->y + frame->height / 2)));
        ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
        const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
        EXPECT_TRUE(dismissed.confirmed);
        EXPECT_EQ(dismissed.finalDirectory, (work / "x").string());
        EXPECT_EQ(waitForExit(dialog, 3.0), 0);
        EXPECT_EQ(dialog.printed(), (work / "x" / "a.txt").string() + "\n");
    }
}

TEST_F(DesktopDialogTest, QtSaveIsDetectedFollowedAndConfirmed) {
    auto& qt = launch({qtFixture(), "--save", "--dir", (work / "x").string(), "--file",
                       "report.txt", "--caption", "Save report", "--write"});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::save);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    EXPECT_EQ(panel.initialFilename, "report.txt");
    const auto frame = x11Frame(qt.processID());
    ASSERT_TRUE(frame);
    expectFrameNear(panel.frame, *frame);

    // Qt's own way to another folder: a folder path in "File name:", then Save.
    const auto window = fixtureWindow(qt.processID());
    const auto field = testBus.findDescendant(
        window, {AccessibleState::editable, AccessibleState::showing}, {"text"});
    ASSERT_NE(field, 0u);
    ASSERT_TRUE(testBus.setTextContents(field, (work / "target").string() + "/"));
    // Qt relabels its Save button "Open" while the field names a folder.
    pause(0.2);
    const auto accept = findIn(window, "push button", "Open");
    ASSERT_NE(accept, 0u);
    ASSERT_TRUE(testBus.doAction(accept, "Press"));
    ASSERT_TRUE(waitForEvent<PanelEvent::DirectoryChanged>(changeDeadline));
    EXPECT_EQ(eventsOf<PanelEvent::DirectoryChanged>().back().directory,
              (work / "target").string());

    ASSERT_TRUE(testBus.setTextContents(field, "report.txt"));
    pause(settle);
    ASSERT_TRUE(click(findIn(window, "push button", "Save")));
    // The fixture writes the file itself, as an editor does, and runs on.
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    const auto dismissed = eventsOf<PanelEvent::Dismissed>().front();
    EXPECT_TRUE(dismissed.confirmed);
    EXPECT_EQ(dismissed.finalDirectory, (work / "target").string());
    EXPECT_EQ(waitForExit(qt, 3.0), 0);
    EXPECT_EQ(qt.printed(), (work / "target" / "report.txt").string() + "\n");
}

TEST_F(DesktopDialogTest, QtOpenIsDetectedAndCancelled) {
    auto& qt =
        launch({qtFixture(), "--open", "--dir", (work / "x").string(), "--caption", "Open report"});
    ASSERT_TRUE(waitForEvent<PanelEvent::Appeared>(dialogDeadline));
    const auto panel = eventsOf<PanelEvent::Appeared>().front().panel;
    EXPECT_EQ(panel.action, PanelActionType::open);
    EXPECT_EQ(panel.currentDirectory, (work / "x").string());
    const auto window = fixtureWindow(qt.processID());
    ASSERT_TRUE(click(findIn(window, "push button", "Cancel")));
    ASSERT_TRUE(waitForEvent<PanelEvent::Dismissed>(dismissalDeadline));
    EXPECT_FALSE(eventsOf<PanelEvent::Dismissed>().front().confirmed);
    EXPECT_EQ(waitForExit(qt, 3.0), 1);
}

}  // namespace
}  // namespace wayrune::desktoptest
