#include <gtest/gtest.h>

#include <algorithm>

#include "LinuxAccessibility/Bus/SelfRoutingAtspiSource.hpp"
#include "LinuxAccessibilityTests/RecordedTrees.hpp"

namespace wayrune {
namespace {

constexpr std::int32_t otherPID = 100;
constexpr std::int32_t selfPID = 200;

nlohmann::json recordedFor(const std::string& name, std::int32_t pid) {
    auto tree = recordedTree(name);
    tree["pid"] = pid;
    return tree;
}

// Another application's dialog on the bus, the bus's own (unaskable) view of this process,
// and this process's dialog in the in-process source.
struct Routing {
    FakeAtspiSource* bus = nullptr;
    FakeAtspiSource* self = nullptr;
    AtspiNode busApp = 0;
    AtspiNode selfOnBus = 0;
    AtspiNode selfApp = 0;  // as the in-process source numbers it
    std::unique_ptr<SelfRoutingAtspiSource> source;

    Routing() {
        auto busSource = std::make_unique<FakeAtspiSource>();
        auto selfSource = std::make_unique<FakeAtspiSource>();
        bus = busSource.get();
        self = selfSource.get();
        busApp = bus->addApplication(recordedFor("zenity-save", otherPID));
        selfOnBus = bus->addApplication(recordedFor("qt-open", selfPID));
        selfApp = self->addApplication(recordedFor("qt-save", selfPID));
        source = std::make_unique<SelfRoutingAtspiSource>(std::move(busSource),
                                                          std::move(selfSource), selfPID);
    }
};

TEST(SelfRoutingAtspiSourceTest, AnswersForThisProcessFromTheInProcessSourceAlone) {
    Routing routing;
    auto& source = *routing.source;
    const auto apps = source.applications();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0], routing.busApp);
    const auto self = apps[1];
    EXPECT_TRUE(SelfRoutingAtspiSource::isSelfNode(self));
    EXPECT_EQ(source.processOf(self), selfPID);
    EXPECT_EQ(source.processOf(routing.busApp), otherPID);

    // Everything reached from this process's application stays in its own range, and
    // reads what the in-process source holds: its Save dialog, not the bus's Open one.
    const auto window = source.childAt(self, 0);
    EXPECT_TRUE(SelfRoutingAtspiSource::isSelfNode(window));
    EXPECT_EQ(source.name(window), "Qt Save");
    EXPECT_EQ(source.parent(window), self);
    EXPECT_EQ(source.applicationOf(window), self);
    const auto field = source.findDescendant(window, {AccessibleState::editable}, {"text"});
    ASSERT_TRUE(SelfRoutingAtspiSource::isSelfNode(field));
    EXPECT_EQ(source.text(field)->text, "report.txt");
    const auto labels = source.labelledBy(field);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(source.name(labels.front()), "File name:");

    // Acting reaches the in-process source only.
    EXPECT_TRUE(source.setTextContents(field, "/tmp/"));
    EXPECT_EQ(routing.self->performed.size(), 1u);
    EXPECT_TRUE(routing.bus->performed.empty());

    // The other application reads through the bus as before.
    const auto busWindow = routing.bus->childAt(routing.busApp, 0);
    EXPECT_EQ(source.childAt(routing.busApp, 0), busWindow);
    EXPECT_EQ(source.role(busWindow), "file chooser");
    // A number of neither source is nothing.
    EXPECT_TRUE(source.states(0).has(AccessibleState::defunct));
    EXPECT_EQ(source.role(SelfRoutingAtspiSource::selfBit | 999'999), "");
}

TEST(SelfRoutingAtspiSourceTest, DeliversTheInProcessEventsInItsOwnRange) {
    Routing routing;
    std::vector<AtspiEvent> seen;
    routing.source->setEventHandler([&](const AtspiEvent& event) { seen.push_back(event); });
    const auto window = routing.self->childAt(routing.selfApp, 0);
    routing.self->emit({"object:state-changed:showing", window, 0, 1, 0, 0});
    routing.bus->emit({"window:activate", routing.busApp, otherPID, 0, 0, 0});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].source, window | SelfRoutingAtspiSource::selfBit);
    EXPECT_EQ(seen[0].pid, selfPID);
    EXPECT_EQ(seen[0].detail1, 1);
    EXPECT_EQ(seen[1].source, routing.busApp);
    EXPECT_EQ(seen[1].pid, otherPID);
}

// What tells toolkits and hung applications apart reaches the bus too: without the
// version, another application's GTK 4 dialog (never SHOWING) would not be seen at all.
TEST(SelfRoutingAtspiSourceTest, AnotherApplicationsGtk4DialogIsRecognisedBesideThisProcess) {
    Routing routing;
    constexpr std::int32_t gtk4PID = 300;
    const auto gtk4App = routing.bus->addApplication(recordedFor("gtk4-save", gtk4PID));
    auto& source = *routing.source;
    EXPECT_EQ(source.toolkitVersion(gtk4App), "4.8.3");
    AtspiAXTree tree(source, treeOptions({"/", "/tmp", "/tmp/wayrune-run", recordedHome,
                                          recordedHome + "/w", recordedFolder}));
    const auto windows = tree.windows(tree.application(gtk4PID));
    ASSERT_EQ(windows.size(), 1u);
    const auto* dialog = tree.dialogOf(windows.front());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->toolkit, DialogToolkit::gtk4);

    routing.bus->setHung(routing.busApp, true);
    EXPECT_FALSE(source.isResponding(routing.busApp));
    EXPECT_TRUE(source.isResponding(gtk4App));
}

TEST(SelfRoutingAtspiSourceTest, ThisProcessIsRecognisedThroughTheSameTree) {
    Routing routing;
    AtspiAXTree tree(*routing.source, treeOptions({"/tmp", "/tmp/wayrune-run", recordedHome,
                                                   recordedHome + "/w", recordedFolder}));
    const auto app = tree.application(selfPID);
    ASSERT_TRUE(SelfRoutingAtspiSource::isSelfNode(app));
    const auto window = tree.focusedWindow(app);
    ASSERT_NE(window, 0u);
    const auto root = tree.attributes(window);
    EXPECT_EQ(root.identifier, "save-panel");
    EXPECT_EQ(root.document, "file://" + recordedFolder);
    const auto* dialog = tree.dialogOf(window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->toolkit, DialogToolkit::qt);
    EXPECT_EQ(tree.attributes(dialog->nameField).value, "report.txt");
}

TEST(SelfRoutingAtspiSourceTest, ListsAndReadsAheadThroughTheSourceThatOwnsTheObject) {
    Routing routing;
    auto& source = *routing.source;
    const auto self = source.applications().back();

    // The children as each source lists them, this process's in its own range.
    const auto windows = source.children(self);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front(), source.childAt(self, 0));
    EXPECT_EQ(source.children(routing.busApp), routing.bus->children(routing.busApp));

    // Each source is asked ahead about its own objects, by its own numbers.
    const auto busWindow = routing.bus->childAt(routing.busApp, 0);
    source.readAhead({busWindow, windows.front()}, {.states = true});
    ASSERT_EQ(routing.bus->readAheads.size(), 1u);
    EXPECT_EQ(routing.bus->readAheads.front().first, busWindow);
    ASSERT_EQ(routing.self->readAheads.size(), 1u);
    EXPECT_EQ(routing.self->readAheads.front().first, routing.self->childAt(routing.selfApp, 0));
}

}  // namespace
}  // namespace wayrune
