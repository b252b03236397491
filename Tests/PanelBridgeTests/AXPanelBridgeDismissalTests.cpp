#include <functional>

#include <gmock/gmock.h>

#include "BridgeFixture.hpp"
#include "PanelBridge/Input/KeyCodes.hpp"

namespace wayrune::bridgetest {
namespace {

using ::testing::ElementsAre;

struct DismissalTest : BridgeFixture {
    DialogNodes d;
    Uuid id;

    void show(DialogSpec shape) {
        d = dialog(editor, std::move(shape));
        start();
        id = onlyAppearedID();
        events.clear();
    }

    // The dialog goes; the pass that misses it runs.
    void close() {
        world.remove(d.root);
        loop.advance(0.05);
    }
};

// How the user ended a dialog, and whether the bridge takes it for a confirmation. None of
// these waits for a saved file.
struct ImmediateCase {
    const char* name;
    DialogSpec shape;
    std::function<void(DismissalTest&)> user;
    bool confirmed;
};

struct ImmediateDismissalTest : DismissalTest, ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(ImmediateDismissalTest, DecidesWithoutWaiting) {
    auto shape = GetParam().shape;
    if (shape.folder == "start")
        shape.folder = folders.path("Start");
    show(shape);
    GetParam().user(*this);
    close();
    EXPECT_THAT(events, ElementsAre(PanelEvent::dismissed(
                            id, GetParam().confirmed,
                            shape.folder.empty() ? std::nullopt : std::optional(shape.folder))));
}

void selectTwo(DismissalTest& t) {
    const auto a = t.world.add(t.editor, t.d.list, {.role = "AXRow"});
    const auto b = t.world.add(t.editor, t.d.list, {.role = "AXRow"});
    t.world.setList(t.d.list, "AXSelectedRows", {a, b});
    t.loop.advance(0.6);  // the poll sees the selection
}

void clickConfirm(DismissalTest& t) {
    t.world.userClick(t.centre(t.d.confirm));
}

const ImmediateCase immediateCases[] = {
    {"OpenClickedOnOpenWithoutSelection", {.save = false, .folder = "start"}, clickConfirm, true},
    {"OpenByReturnWithSelectionAndEnabledButton",
     {.save = false, .folder = "start"},
     selectTwo,
     true},
    {"OpenByReturnWithDisabledButton",
     {.save = false, .folder = "start"},
     [](DismissalTest& t) {
         t.world.setAttribute(t.d.confirm, "AXEnabled", AXBoolean{false});
         selectTwo(t);
     },
     false},
    {"OpenWithNothingSelected", {.save = false, .folder = "start"}, [](DismissalTest&) {}, false},
    // The selection made by the first click of a double-click is never polled.
    {"OpenByDoubleClickInTheFileList",
     {.save = false, .folder = "start"},
     [](DismissalTest& t) { t.world.userClick(t.centre(t.d.list)); },
     true},
    {"SaveClickedOnCancel",
     {.folder = "start"},
     [](DismissalTest& t) { t.world.userClick(t.centre(t.d.cancel)); },
     false},
    {"SaveEndedWithEscape",
     {.folder = "start"},
     [](DismissalTest& t) { t.world.userPressKey(KeyCode::escape); },
     false},
    {"OpenConfirmClickWinsOverEarlierEscape",
     {.save = false, .folder = "start"},
     [](DismissalTest& t) {
         t.world.userPressKey(KeyCode::escape);
         t.loop.advance(0.2);
         clickConfirm(t);
     },
     true},
    {"SaveWithoutKnownFolder", {.folder = ""}, clickConfirm, false},
    {"SaveWithEmptyNameAndNoClick",
     {.folder = "start", .filename = ""},
     [](DismissalTest&) {},
     false},
    {"SaveWithAPathTypedAsName",
     {.folder = "start", .filename = "sub/notes.txt"},
     clickConfirm,
     false},
    {"SaveWithDotDotAsName", {.folder = "start", .filename = ".."}, clickConfirm, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImmediateDismissalTest, ::testing::ValuesIn(immediateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Applications that quit together with their dialog: what the user did last decides, since
// a chooser that prints the chosen path for its caller writes no file, and an editor may
// leave the bus before the dialog's window is seen to go.
struct EndedProcessCase {
    const char* name;
    DialogSpec shape;
    std::function<void(DismissalTest&)> user;
    bool confirmed;
};

struct EndedProcessDismissalTest : DismissalTest,
                                   ::testing::WithParamInterface<EndedProcessCase> {};

TEST_P(EndedProcessDismissalTest, TheUsersLastActionDecides) {
    auto shape = GetParam().shape;
    shape.folder = folders.path("Start");
    show(shape);
    GetParam().user(*this);
    // Noticed a while after the click or key, as a busy session reports it.
    loop.advance(1.0);
    world.terminate(editor);
    loop.advance(0.05);
    EXPECT_THAT(events, ElementsAre(PanelEvent::dismissed(id, GetParam().confirmed, shape.folder)));
}

const EndedProcessCase endedProcessCases[] = {
    {"SaveClickedOnSave", {.folder = "start", .filename = "notes.txt"}, clickConfirm, true},
    {"SaveWithReturn",
     {.folder = "start", .filename = "notes.txt"},
     [](DismissalTest& t) { t.world.userPressKey(KeyCode::returnKey); },
     true},
    {"SaveClickedOnCancel",
     {.folder = "start", .filename = "notes.txt"},
     [](DismissalTest& t) { t.world.userClick(t.centre(t.d.cancel)); },
     false},
    {"SaveReturnThenEscape",
     {.folder = "start", .filename = "notes.txt"},
     [](DismissalTest& t) {
         t.world.userPressKey(KeyCode::returnKey);
         t.loop.advance(0.1);
         t.world.userPressKey(KeyCode::escape);
     },
     false},
    {"SaveWithAPathTypedAsName",
     {.folder = "start", .filename = "sub/notes.txt"},
     clickConfirm,
     false},
    {"OpenClickedOnOpen", {.save = false, .folder = "start"}, clickConfirm, true},
    {"OpenLeftWithASelection", {.save = false, .folder = "start"}, selectTwo, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndedProcessDismissalTest, ::testing::ValuesIn(endedProcessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Quit over a Save dialog with no click or key of the user's: a file written meanwhile
// still says it was saved.
TEST_F(DismissalTest, AnEndedProcessesSaveIsConfirmedByItsFile) {
    show({.folder = folders.path("Start"), .filename = "report.txt"});
    world.terminate(editor);
    loop.advance(0.05);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    writeFile(folders.path("Start"), "report.txt");
    loop.advance(1.0);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

// The dialog is seen to close first, and its application quits while the folder is watched.
TEST_F(DismissalTest, ASaveConfirmedByTheUserWhoseProcessThenQuitsNeedsNoFile) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    world.userPressKey(KeyCode::returnKey);
    close();
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    world.terminate(editor);
    loop.advance(5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

TEST_F(DismissalTest, ASaveWhoseProcessRunsOnIsConfirmedOnlyByItsFile) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    clickConfirm(*this);
    close();
    loop.advance(5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, false, folders.path("Start"))));
}

// The application saves and shows its next dialog at once, and the pass that misses this one
// comes a second later (passes wait while a jump into the next dialog runs): the file was
// written after the dialog was last seen, so it is this Save's.
TEST_F(DismissalTest, ASaveSeenToGoLateIsConfirmedByTheFileWrittenAsItWent) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    const Uuid other = *Uuid::fromText("00000000-0000-4000-8000-000000000001");
    bridge->jumpsInProgress().insert(other);
    world.remove(d.root);
    writeFile(folders.path("Start"), "notes.txt");
    loop.advance(1.0);
    EXPECT_TRUE(events.empty());
    bridge->jumpsInProgress().erase(other);
    loop.advance(0.6);
    loop.advance(1.0);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

TEST_F(DismissalTest, SaveIsConfirmedWhenTheFileAppearsAfterTheDialogClosed) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    close();
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));

    loop.advance(1.0);
    writeFile(folders.path("Start"), "notes.txt");
    loop.advance(0.5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
    EXPECT_EQ(bridge->cleanupBox().dismissalTaskCount(), 0u);
}

// GTK takes a dialog apart on its way out (buttons hidden, the name field emptied) before
// its window leaves the list: a pass that read it meanwhile must not replace what the
// user saw when they clicked Save.
TEST_F(DismissalTest, ADialogTakenApartWhileItIsReadIsJudgedByWhatItShowedBefore) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    clickConfirm(*this);
    world.duringRead = [this](AXWorld::NodeID node, std::string_view attribute) {
        if (node != d.root || attribute != "AXChildren")
            return false;
        world.remove(d.confirm);
        world.remove(d.cancel);
        world.setAttribute(d.nameField, "AXValue", AXText{""});
        world.setList(world.applicationNode(editor), "AXWindows", {});
        return true;
    };
    loop.advance(0.55);  // the poll reads the dialog as it goes; the pass after misses it
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    writeFile(folders.path("Start"), "notes.txt");
    loop.advance(0.5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

// The same, when the pass reads the dialog in its last moment while its window is still
// listed: the name field empty, the buttons and the window at (-1, -1) sized -1 x -1.
TEST_F(DismissalTest, ALastReadOfAnEmptiedDialogKeepsTheNameAndTheClickedButton) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    clickConfirm(*this);
    for (const auto node : {d.root, d.confirm, d.cancel}) {
        world.setAttribute(node, "AXPosition", AXPoint{-1, -1});
        world.setAttribute(node, "AXSize", AXSize{-1, -1});
    }
    world.setAttribute(d.nameField, "AXValue", AXText{""});
    loop.advance(0.5);  // the poll reads it so
    EXPECT_TRUE(events.empty()) << "a window taken down has not moved";
    close();
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    // Dated in whole seconds, at or after the dialog went.
    writeFile(folders.path("Start"), "notes.txt", std::ceil(clock.now()));
    loop.advance(1.0);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

TEST_F(DismissalTest, SaveIsNotConfirmedAfterEightLooksAtAnUnchangedFolder) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    close();
    loop.advance(3.4);  // seven pauses of 0.5 s follow the first look
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    loop.advance(0.2);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, false, folders.path("Start"))));
}

// A desktop portal's dialog: the browser that asked for it writes the file once the
// portal has answered, seconds later on a loaded machine.
TEST_F(DismissalTest, APanelServicesSaveIsConfirmedByAFileItsApplicationWritesLater) {
    const auto service = launchService();
    d = dialog(service, {.folder = folders.path("Start"), .filename = "notes.txt"});
    start();
    id = onlyAppearedID();
    events.clear();
    close();
    loop.advance(6.0);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    writeFile(folders.path("Start"), "notes.txt");
    loop.advance(0.5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id),
                                    PanelEvent::dismissed(id, true, folders.path("Start"))));
}

TEST_F(DismissalTest, StopWhileWaitingForTheSavedFileEmitsNothingForIt) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    close();
    bridge->stop();
    EXPECT_EQ(bridge->cleanupBox().dismissalTaskCount(), 0u);
    writeFile(folders.path("Start"), "notes.txt");
    start();
    loop.advance(5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
}

TEST_F(DismissalTest, AHandlerThatRestartsOnAwaitingSaveLeavesNoConfirmationBehind) {
    show({.folder = folders.path("Start"), .filename = "notes.txt"});
    // A pause and resume of the receiver, as it forgets the dialogs it knew.
    bridge->setEventHandler([this](const PanelEvent& event) {
        events.push_back(event);
        if (event.get<PanelEvent::AwaitingSave>()) {
            bridge->stop();
            bridge->start();
        }
    });
    close();
    EXPECT_EQ(bridge->cleanupBox().dismissalTaskCount(), 0u);

    // The restarted bridge must not finish the old dialog's wait.
    writeFile(folders.path("Start"), "notes.txt");
    loop.advance(5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::awaitingSave(id)));
    EXPECT_TRUE(bridge->isRunning());
}

TEST_F(DismissalTest, AHandlerThatStopsTheBridgeEndsThePass) {
    const auto window = documentWindow(editor);
    const auto first = dialog(editor, {.save = false, .folder = folders.path("Start")});
    const auto second = dialog(editor, {.folder = folders.path("Other"), .sheetOf = window});
    bool stopOnEvent = true;
    makeBridge();
    bridge->setEventHandler([&](const PanelEvent& event) {
        events.push_back(event);
        if (stopOnEvent)
            bridge->stop();
    });
    start();
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u) << "no second appeared after stop";

    stopOnEvent = false;
    start();
    ASSERT_EQ(bridge->activePanels().size(), 2u);
    events.clear();

    // Both dialogs go in one pass: whichever is decided first stops the bridge, and the
    // other gets no event, and no wait is left for the Save dialog.
    stopOnEvent = true;
    world.remove(first.root);
    world.remove(second.root);
    loop.advance(0.6);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events.front().get<PanelEvent::Dismissed>());
    EXPECT_EQ(bridge->cleanupBox().dismissalTaskCount(), 0u);
    EXPECT_FALSE(bridge->isRunning());
}

}  // namespace
}  // namespace wayrune::bridgetest
