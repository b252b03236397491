#include <functional>

#include <gmock/gmock.h>

#include "BridgeFixture.hpp"

namespace wayrune::bridgetest {
namespace {

using ::testing::ElementsAre;

// ---- The mirror test ----------------------------------------------------------------

struct MirrorCase {
    const char* name;
    std::function<void(DetectedPanel& earlier, DetectedPanel& later)> change;
    bool mirrors;
};

struct MirrorTest : ::testing::TestWithParam<MirrorCase> {};

// The panel service's view of a Save dialog and the host's own view of it.
TEST_P(MirrorTest, PairsTwoViewsOfOneDialog) {
    DetectedPanel service;
    service.key = AXNodeRef::element(1);
    service.pid = 50;
    service.servicePID = 50;
    service.host = HostAppInfo{"com.example.editor", "Editor", 7};
    service.action = PanelActionType::save;
    service.frame = PanelRect{200, 480, 800, 500};
    service.filename = "notes.txt";
    service.confirmFrame = AXRect{900, 560, 80, 30};
    service.cancelFrame = AXRect{800, 560, 80, 30};
    DetectedPanel sheet = service;
    sheet.key = AXNodeRef::element(2);
    sheet.pid = 7;
    sheet.servicePID.reset();
    sheet.frame = PanelRect{202, 478, 801, 497};

    GetParam().change(service, sheet);
    EXPECT_EQ(AXPanelBridge::isMirror(service, sheet), GetParam().mirrors);
}

void shiftTen(DetectedPanel&, DetectedPanel& later) {
    later.frame.x += 10;
}

const MirrorCase mirrorCases[] = {
    {"FramesWithinThreePoints", [](auto&, auto&) {}, true},
    {"FramesTenApartSameButtons", shiftTen, true},
    {"FramesTenApartOtherButtons",
     [](auto& e, auto& n) {
         shiftTen(e, n);
         n.confirmFrame->x += 10;
     },
     false},
    {"FramesTenApartEmptyButtons",
     [](auto& e, auto& n) {
         shiftTen(e, n);
         e.cancelFrame = n.cancelFrame = AXRect{0, 0, 0, 0};
     },
     false},
    {"OtherAction", [](auto&, auto& n) { n.action = PanelActionType::open; }, false},
    {"BothFromThePanelService", [](auto&, auto& n) { n.servicePID = 50; }, false},
    {"OtherHostProcess", [](auto&, auto& n) { n.host.pid = 8; }, false},
    {"OtherFileNames", [](auto&, auto& n) { n.filename = "draft.txt"; }, false},
    {"OneFileNameUnread", [](auto&, auto& n) { n.filename.reset(); }, true},
    {"EarlierWithoutWidth", [](auto& e, auto&) { e.frame.width = 0; }, false},
    {"EarlierPairedAlready", [](auto& e, auto&) { e.mirrorKey = AXNodeRef::element(3); }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MirrorTest, ::testing::ValuesIn(mirrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Passes -------------------------------------------------------------------------

using DetectionTest = BridgeFixture;

TEST_F(DetectionTest, TwoViewsOfOneDialogAreReportedOnceAndSurviveTheServiceWindowGoing) {
    const auto service = launchService();
    const auto window = documentWindow(editor);
    const auto inService = dialog(service, {.folder = folders.path("Start")});
    const auto asSheet =
        dialog(editor,
               {.folder = folders.path("Start"), .frame = {202, 101, 800, 500}, .sheetOf = window});
    start();

    const auto id = onlyAppearedID();
    const auto info = bridge->activePanel();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->servicePID, service) << "the panel service is scanned first";
    EXPECT_EQ(info->host.pid, editor);
    const auto tracked = bridge->machine().panel(id);
    ASSERT_TRUE(tracked);
    EXPECT_EQ(tracked->mirrorKey, AXNodeRef::element(asSheet.root));

    // The service's window goes while the host's sheet stays: the same dialog goes on,
    // now where the sheet is.
    events.clear();
    world.remove(inService.root);
    loop.advance(0.6);
    EXPECT_THAT(events, ElementsAre(PanelEvent::frameChanged(id, PanelRect{202, 479, 800, 500})));
    ASSERT_TRUE(bridge->machine().panel(id));
    EXPECT_EQ(bridge->machine().panel(id)->key, AXNodeRef::element(asSheet.root));
}

struct SheetFormTest : BridgeFixture, ::testing::WithParamInterface<bool> {};

TEST_P(SheetFormTest, FindsASaveSheetOnAnOrdinaryWindow) {
    const bool listedAsSheet = GetParam();
    const auto window = documentWindow(editor);
    dialog(editor, {.folder = folders.path("Start"), .sheetOf = window});
    if (!listedAsSheet) {
        // Only among the window's children, as some applications expose it.
        world.setList(window, "AXSheets", {});
    }
    start();
    onlyAppearedID();
    ASSERT_TRUE(bridge->activePanel());
    EXPECT_TRUE(bridge->activePanel()->isSheet);
    EXPECT_EQ(bridge->activePanel()->action, PanelActionType::save);
}

INSTANTIATE_TEST_SUITE_P(Forms, SheetFormTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sheets" : "ChildrenOnly"; });

TEST_F(DetectionTest, ThePollFollowsFolderChangesAndAnUnreadableWindowListDismissesNothing) {
    const auto d = dialog(editor, {.folder = folders.path("Start")});
    start();
    const auto id = onlyAppearedID();
    events.clear();

    world.setAttribute(d.root, "AXDocument", AXURLValue{"file://" + folders.path("Target") + "/"});
    loop.advance(0.5);
    EXPECT_THAT(events, ElementsAre(PanelEvent::directoryChanged(id, folders.path("Target"))));
    EXPECT_EQ(bridge->recentKnownDirectories().front(), folders.path("Target"));

    events.clear();
    world.setWindowListError(editor, -25204);  // cannot complete
    loop.advance(2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(bridge->machine().panel(id));
}

// A browser building its dialog may not answer for seconds: the new window is looked for
// again until its process lists its windows, not only at the next idle poll.
TEST_F(DetectionTest, ANewWindowOfAProcessTooBusyToListItsWindowsIsFoundOnceItAnswers) {
    start();
    world.setWindowListError(editor, -25204);  // cannot complete
    const auto d = dialog(editor, {.folder = folders.path("Start")});
    bridge->handleObservation({editor, "AXWindowCreated", AXNodeRef::element(d.root)});
    loop.advance(2);
    EXPECT_TRUE(events.empty());

    world.setWindowListError(editor, 0);
    loop.advance(0.3);
    onlyAppearedID();
}

TEST_F(DetectionTest, AProcessThatNeverListsItsWindowsIsLeftToThePoll) {
    start();
    world.setWindowListError(editor, -25204);
    bridge->handleObservation({editor, "AXWindowCreated", AXNodeRef::element(documentWindow(editor))});
    loop.advance(6);
    EXPECT_FALSE(bridge->cleanupBox().hasDebounceTimer());
}

// Every look at a process that cannot list its windows is a request that waits for it:
// the looks thin out, and a process that has never answered since it started (one that is
// not accessible at all) is not waited for again.
TEST_F(DetectionTest, LooksLessAndLessOftenAtAProcessThatCannotListItsWindows) {
    const auto mute = world.launch("com.example.mute", "Mute");
    world.setWindowListError(mute, -25204);
    world.activate(mute);
    start();
    const auto app = world.applicationNode(mute);
    int looks = 0;
    world.duringRead = [&](AXWorld::NodeID node, std::string_view attribute) {
        looks += node == app && attribute == "AXWindows" ? 1 : 0;
        return false;
    };
    const auto window = documentWindow(mute);
    const auto looksAfterAWindowAppeared = [&] {
        looks = 0;
        bridge->handleObservation({mute, "AXWindowCreated", AXNodeRef::element(window)});
        loop.advance(6);
        return looks;
    };
    const auto first = looksAfterAWindowAppeared();
    EXPECT_GE(first, 4);
    EXPECT_LE(first, 9);  // every 0.15 s, 35 looks
    const auto again = looksAfterAWindowAppeared();
    EXPECT_LT(again, first - 2);

    // Once it answers it is waited for as any other.
    world.setWindowListError(mute, 0);
    loop.advance(7);
    world.setWindowListError(mute, -25204);
    EXPECT_EQ(looksAfterAWindowAppeared(), first);
}

TEST_F(DetectionTest, AServiceDialogKeepsItsFirstHostAndAnUnknownHostIsNotReported) {
    const auto other = world.launch("com.example.other", "Other");
    const auto service = launchService("Editor");
    dialog(service, {.folder = folders.path("Start")});
    start();
    onlyAppearedID();

    world.rename(service, "Open and Save Panel Service (Other)");
    world.activate(other);
    loop.advance(1);
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u);
    ASSERT_TRUE(bridge->activePanel());
    EXPECT_EQ(bridge->activePanel()->host.pid, editor);

    // A second service whose application is unknown shows a dialog nobody can own.
    const auto stranger = launchService("Nobody");
    dialog(stranger, {.folder = folders.path("Other"), .frame = {0, 0, 600, 400}});
    loop.advance(1);
    EXPECT_EQ(eventsOf<PanelEvent::Appeared>().size(), 1u);
}

TEST_F(DetectionTest, KnownFoldersAreNewestFirstWithoutDuplicatesAndAtMost32) {
    makeBridge();
    for (int i = 1; i <= 33; ++i)
        bridge->recordKnownDirectory("/known/" + std::to_string(i));
    bridge->recordKnownDirectory("/known/10/");
    bridge->recordKnownDirectory(std::nullopt);
    bridge->recordKnownDirectory("");

    const auto& known = bridge->recentKnownDirectories();
    ASSERT_EQ(known.size(), 32u);
    EXPECT_EQ(known[0], "/known/10");
    EXPECT_EQ(known[1], "/known/33");
    EXPECT_EQ(known.back(), "/known/2") << "the oldest, /known/1, went";
    EXPECT_EQ(std::count(known.begin(), known.end(), "/known/10"), 1);
}

}  // namespace
}  // namespace wayrune::bridgetest
