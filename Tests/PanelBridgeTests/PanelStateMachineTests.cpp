#include "PanelBridge/PanelStateMachine.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "PanelBridge/Jump/PanelUndoStacks.hpp"

namespace wayrune {
namespace {

// Identifiers 1, 2, 3, ... so that tests can name the dialogs they expect.
class CountingUuids : public UuidGenerator {
public:
    Uuid next() override { return idNumber(++count); }
    static Uuid idNumber(int n) {
        Uuid::Bytes bytes{};
        bytes[15] = static_cast<std::uint8_t>(n);
        return Uuid(bytes);
    }
    int count = 0;
};

DetectedPanel detected(std::int64_t key, std::int32_t pid = 10,
                       PanelActionType action = PanelActionType::save) {
    DetectedPanel panel;
    panel.key = AXNodeRef::mock(key);
    panel.pid = pid;
    panel.host = HostAppInfo{"com.example.editor", "Editor", 42};
    panel.action = action;
    panel.frame = PanelRect{100, 200, 600, 400};
    panel.directory = "/Users/me/Documents";
    panel.filename = "Report.txt";
    panel.filenameNode = AXNodeRef::mock(key * 100);
    return panel;
}

struct StateMachineFixture : ::testing::Test {
    PanelStateMachine machine{1.0, std::make_shared<CountingUuids>()};
    const Uuid first = CountingUuids::idNumber(1);
};

TEST_F(StateMachineFixture, NewDialogAppearsOnceWithItsInfo) {
    auto save = detected(1);
    save.servicePID = 77;
    save.isSheet = true;
    auto open = detected(2, 10, PanelActionType::open);
    const auto result = machine.apply({save, save, open}, {10}, 5.0);

    ASSERT_EQ(result.events.size(), 2u) << "the second copy of a window changes nothing";
    const auto* appeared = result.events[0].get<PanelEvent::Appeared>();
    ASSERT_NE(appeared, nullptr);
    EXPECT_EQ(appeared->panel,
              (ActivePanelInfo{first, PanelActionType::save, save.host, 77, save.frame, true,
                               "/Users/me/Documents", "Report.txt", 5.0}));
    const auto openPanel = machine.panel(CountingUuids::idNumber(2));
    ASSERT_TRUE(openPanel);
    EXPECT_EQ(openPanel->info.initialFilename, std::nullopt) << "only Save dialogs propose one";
    EXPECT_EQ(openPanel->lastFilename, "Report.txt");
    EXPECT_TRUE(result.vanished.empty());
}

TEST_F(StateMachineFixture, FrameMovesBeyondTheToleranceAreReportedAndBecomeTheBase) {
    machine.apply({detected(1)}, {10}, 1.0);
    auto moved = detected(1);
    moved.frame.x += 1.0;
    EXPECT_TRUE(machine.apply({moved}, {10}, 2.0).events.empty()) << "exactly 1.0 is within";

    moved.frame.x = 101.5;
    auto events = machine.apply({moved}, {10}, 3.0).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], PanelEvent::frameChanged(first, moved.frame));

    moved.frame.x = 102.4;  // 0.9 from the new base, 2.4 from the first frame
    EXPECT_TRUE(machine.apply({moved}, {10}, 4.0).events.empty());

    moved.frame.height = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(machine.apply({moved}, {10}, 5.0).events.size(), 1u) << "NaN always counts";
}

TEST_F(StateMachineFixture, UnknownActionTakesTheFirstKnownOneAndKnownActionsStay) {
    machine.apply({detected(1, 10, PanelActionType::unknown)}, {10}, 1.0);
    machine.apply({detected(1, 10, PanelActionType::save)}, {10}, 2.0);
    machine.apply({detected(1, 10, PanelActionType::open)}, {10}, 3.0);
    EXPECT_EQ(machine.panel(first)->info.action, PanelActionType::save);
}

TEST_F(StateMachineFixture, UnreadableFolderIsReportedEmptyAndARereadReportsAgain) {
    machine.apply({detected(1)}, {10}, 1.0);
    auto lost = detected(1);
    lost.directory.reset();
    lost.filename.reset();
    lost.filenameNode.reset();
    EXPECT_EQ(machine.apply({lost}, {10}, 2.0).events,
              (std::vector<PanelEvent>{PanelEvent::directoryChanged(first, "")}));
    const auto panel = machine.panel(first);
    EXPECT_EQ(panel->knownDirectory, std::nullopt);
    EXPECT_EQ(panel->info.currentDirectory, std::nullopt);
    EXPECT_EQ(panel->lastFilename, "Report.txt") << "an absent name keeps the last one";
    EXPECT_EQ(panel->filenameNode, AXNodeRef::mock(100));

    EXPECT_EQ(
        machine.apply({detected(1)}, {10}, 3.0).events,
        (std::vector<PanelEvent>{PanelEvent::directoryChanged(first, "/Users/me/Documents")}));
}

TEST_F(StateMachineFixture, OnlyDialogsOfScannedProcessesVanishOldestFirst) {
    machine.apply({detected(1, 10)}, {10}, 1.0);
    machine.apply({detected(1, 10), detected(2, 20)}, {10, 20}, 2.0);
    machine.apply({detected(1, 10), detected(2, 20), detected(3, 10)}, {10, 20}, 3.0);

    EXPECT_TRUE(machine.apply({}, {}, 4.0).vanished.empty()) << "nothing scanned, nothing gone";
    const auto result = machine.apply({}, {10}, 5.0);
    ASSERT_EQ(result.vanished.size(), 2u);
    EXPECT_EQ(result.vanished[0].key, AXNodeRef::mock(1));
    EXPECT_EQ(result.vanished[1].key, AXNodeRef::mock(3));
    ASSERT_EQ(machine.activePanels().size(), 1u);
    EXPECT_EQ(machine.activePanels()[0].key, AXNodeRef::mock(2));

    EXPECT_EQ(machine.remove(20).size(), 1u);
    EXPECT_TRUE(machine.panels.empty());
}

TEST_F(StateMachineFixture, MirrorRebindKeepsTheIdentityAndReturnsTheOldView) {
    auto hostView = detected(1, 42);
    hostView.mirrorKey = AXNodeRef::mock(9);
    machine.apply({hostView}, {42}, 1.0);

    auto serviceView = detected(9, 77);
    serviceView.servicePID = 77;
    serviceView.filenameNode = AXNodeRef::mock(900);

    EXPECT_FALSE(machine.rebindMirror(serviceView, {AXNodeRef::mock(1)}))
        << "the old view is still on screen";
    auto otherAction = serviceView;
    otherAction.action = PanelActionType::open;
    EXPECT_FALSE(machine.rebindMirror(otherAction, {}));
    auto otherHost = serviceView;
    otherHost.host.pid = 43;
    EXPECT_FALSE(machine.rebindMirror(otherHost, {}));

    const auto old = machine.rebindMirror(serviceView, {});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->key, AXNodeRef::mock(1));
    EXPECT_EQ(old->filenameNode, AXNodeRef::mock(100));
    const auto moved = machine.panel(first);
    EXPECT_EQ(moved->key, AXNodeRef::mock(9));
    EXPECT_EQ(moved->pid, 77);
    EXPECT_EQ(moved->info.servicePID, 77);
    EXPECT_EQ(moved->mirrorKey, AXNodeRef::mock(1));
    EXPECT_EQ(moved->filenameNode, AXNodeRef::mock(900));
    EXPECT_EQ(moved->info.appearedAt, 1.0);

    EXPECT_FALSE(machine.rebindMirror(serviceView, {})) << "already tracked under that key";
    EXPECT_TRUE(machine.apply({serviceView}, {77}, 2.0).events.empty()) << "no second appeared";
}

TEST_F(StateMachineFixture, NotedDirectoryIsReportedOnceAndNotAgainByTheNextPass) {
    machine.apply({detected(1)}, {10}, 1.0);
    EXPECT_FALSE(machine.noteDirectory("/Users/me/Documents", first));
    EXPECT_FALSE(machine.noteDirectory("/tmp", CountingUuids::idNumber(99)));

    EXPECT_EQ(machine.noteDirectory("/tmp", first), PanelEvent::directoryChanged(first, "/tmp"));
    auto there = detected(1);
    there.directory = "/tmp";
    EXPECT_TRUE(machine.apply({there}, {10}, 2.0).events.empty());
}

TEST(PanelUndoStacks, PushTopAndPopNewestFirst) {
    PanelUndoStacks undo;
    const Uuid panel = CountingUuids::idNumber(1);
    EXPECT_FALSE(undo.top(panel));
    EXPECT_FALSE(undo.pop(panel));

    undo.push(UndoEntry{panel, "/a", "/b", std::nullopt, 1.0});
    undo.push(UndoEntry{panel, "/b", "/c", std::nullopt, 2.0});
    EXPECT_EQ(undo.top(panel)->jumpedTo, "/c");
    EXPECT_EQ(undo.pop(panel)->jumpedTo, "/c");
    EXPECT_EQ(undo.pop(panel)->jumpedTo, "/b");
    EXPECT_FALSE(undo.stacks.contains(panel)) << "the last pop removes the dialog";
}

}  // namespace
}  // namespace wayrune
