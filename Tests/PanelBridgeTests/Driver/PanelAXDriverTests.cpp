#include <gtest/gtest.h>

#include "PanelBridge/Driver/AXName.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"

namespace wayrune {
namespace {

class PanelAXDriverTest : public ::testing::Test {
protected:
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    std::int32_t app = world.launch("com.example.editor", "Editor");

    AXWorld::NodeID window(std::string title = "Doc") {
        return world.add(app, 0, {.role = "AXWindow", .title = std::move(title)});
    }
    static AXNodeRef ref(AXWorld::NodeID id) { return AXNodeRef::element(id); }
};

TEST_F(PanelAXDriverTest, WindowListsOfMissingProcessesAreEmptyNeverAbsent) {
    for (const auto pid : {0, -3, 9999}) {
        const auto windows = driver.windows(pid);
        ASSERT_TRUE(windows.has_value()) << pid;
        EXPECT_TRUE(windows->empty());
    }
    const auto exited = world.launch("com.example.gone", "Gone");
    world.add(exited, 0, {.role = "AXWindow"});
    world.terminate(exited);
    ASSERT_TRUE(driver.windows(exited).has_value());
    EXPECT_TRUE(driver.windows(exited)->empty());
}

TEST_F(PanelAXDriverTest, FocusedWindowComesFirstAndOnce) {
    const auto first = window("A");
    const auto second = window("B");
    world.focusWindow(second);
    EXPECT_EQ(driver.windows(app), (std::vector{ref(second), ref(first)}));

    // A process whose window list has no value still reports its focused window.
    world.setWindowListError(app, AXStatus::noValue);
    EXPECT_EQ(driver.windows(app), (std::vector{ref(second)}));

    // Any other error of a living process means its windows cannot be read.
    world.setWindowListError(app, AXStatus::cannotComplete);
    EXPECT_FALSE(driver.windows(app).has_value());
}

TEST_F(PanelAXDriverTest, AttributeMappingTrimsTextsButNotValues) {
    const auto node = world.addNode(app, 0,
                                    {{"AXRole", AXText{" AXTextField\n"}},
                                     {"AXTitle", AXText{"  Name:  "}},
                                     {"AXDescription", AXText{"\u00A0保存\u3000"}},
                                     {"AXValue", AXText{"  spaced  "}},
                                     {"AXDocument", AXText{""}},
                                     {"AXURL", AXURLValue{"file:///tmp/"}},
                                     {"AXPosition", AXPoint{10, 20}},
                                     {"AXEnabled", AXText{"yes"}},
                                     {"AXFocused", AXNumber{1}}});
    const auto attributes = driver.attributes(ref(node));
    EXPECT_EQ(attributes.role, "AXTextField");
    EXPECT_EQ(attributes.title, "Name:");
    EXPECT_EQ(attributes.description, "保存");  // no-break and ideographic spaces go too
    EXPECT_EQ(attributes.value, "  spaced  ");
    EXPECT_EQ(attributes.document, std::nullopt);  // an empty text is no document
    EXPECT_EQ(attributes.url, "file:///tmp/");
    EXPECT_EQ(attributes.frame, std::nullopt);  // a position without a size
    EXPECT_TRUE(attributes.enabled);            // unreadable as a truth value
    EXPECT_TRUE(attributes.focused);

    world.setAttribute(node, "AXSize", AXSize{30, 40});
    EXPECT_EQ(driver.attributes(ref(node)).frame, AXRect(10, 20, 30, 40));

    // Unreadable nodes and mock nodes give the defaults.
    world.failReads(node);
    EXPECT_EQ(driver.attributes(ref(node)), AXNodeAttributes{});
    EXPECT_EQ(driver.attributes(AXNodeRef::mock(node)), AXNodeAttributes{});
}

TEST_F(PanelAXDriverTest, SelectionIsCutAt64AndFallsThroughEmptyLists) {
    const auto table = world.add(app, window(), {.role = "AXTable"});
    std::vector<AXWorld::NodeID> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back(world.add(app, table, {.role = "AXRow"}));
    world.setList(table, "AXSelectedRows", rows);
    auto selection = driver.selection(ref(table));
    EXPECT_EQ(selection.count, 100);
    ASSERT_EQ(selection.items.size(), 64u);
    EXPECT_EQ(selection.items.front(), ref(rows.front()));

    world.setList(table, "AXSelectedRows", {});
    world.setList(table, "AXSelectedChildren", {rows[3]});
    selection = driver.selection(ref(table));
    EXPECT_EQ(selection.count, 1);
    EXPECT_EQ(selection.items, std::vector{ref(rows[3])});
}

TEST_F(PanelAXDriverTest, TextWithoutReadableSelectionHasCaretAtEndInUTF16Units) {
    const auto field = world.add(app, window(), {.role = "AXTextField", .value = "a😀b"});
    world.removeAttribute(field, "AXSelectedTextRange");
    EXPECT_EQ(driver.readText(ref(field)), (AXTextState{"a😀b", 4, 0}));
    world.setAttribute(field, "AXSelectedTextRange", AXRange{1, 2});
    EXPECT_EQ(driver.readText(ref(field)), (AXTextState{"a😀b", 1, 2}));
    world.setAttribute(field, "AXValue", AXNumber{3});
    EXPECT_EQ(driver.readText(ref(field)), std::nullopt);
}

TEST_F(PanelAXDriverTest, FocusedElementFallsBackToHostThenSystemWide) {
    const auto host = world.launch("com.example.host", "Host");
    const auto hostField =
        world.add(host, world.add(host, 0, {.role = "AXWindow"}), {.role = "AXTextField"});
    world.focus(hostField);
    EXPECT_EQ(driver.focusedElement(app, host), ref(hostField));
    EXPECT_EQ(driver.focusedElement(app, std::nullopt), std::nullopt);

    // The system-wide focus counts only when it belongs to the dialog or its host.
    const auto other = world.launch("com.example.other", "Other");
    const auto otherField =
        world.add(other, world.add(other, 0, {.role = "AXWindow"}), {.role = "AXTextField"});
    world.focus(otherField);
    world.activate(other);
    const auto third = world.launch("com.example.third", "Third");
    EXPECT_EQ(driver.focusedElement(third, std::nullopt), std::nullopt);
    EXPECT_EQ(driver.focusedElement(third, other), ref(otherField));
}

TEST_F(PanelAXDriverTest, ObservingTwiceKeepsOneObserver) {
    EXPECT_TRUE(driver.observe(app));
    EXPECT_TRUE(driver.observe(app));
    EXPECT_EQ(world.observerCount(), 1u);
    for (const auto name : AXName::processNotifications) {
        EXPECT_TRUE(world.isRegistered(world.applicationNode(app), name)) << name;
    }
    const auto locked = world.launch("com.example.locked", "Locked", {.accessible = false});
    EXPECT_FALSE(driver.observe(locked));
}

TEST_F(PanelAXDriverTest, ElementObservationEvictsBeyond32AndTogglesActiveNotifications) {
    ASSERT_TRUE(driver.observe(app));
    const auto appNode = world.applicationNode(app);
    std::vector<AXWorld::NodeID> windows;
    for (int i = 0; i < 33; ++i)
        windows.push_back(window());

    driver.observeElement(ref(windows[0]), app);
    EXPECT_TRUE(world.isRegistered(appNode, "AXSelectedRowsChanged"));
    for (int i = 1; i < 33; ++i)
        driver.observeElement(ref(windows[i]), app);
    EXPECT_FALSE(world.isRegistered(windows[0], "AXMoved"));
    EXPECT_TRUE(world.isRegistered(windows[1], "AXMoved"));
    EXPECT_TRUE(world.isRegistered(windows[32], "AXUIElementDestroyed"));

    for (int i = 1; i < 33; ++i)
        driver.unobserveElement(ref(windows[i]), app);
    EXPECT_FALSE(world.isRegistered(appNode, "AXSelectedRowsChanged"));
    EXPECT_TRUE(world.isRegistered(appNode, "AXWindowCreated"));
}

TEST_F(PanelAXDriverTest, NotificationsArriveLaterOnlyWhileObserved) {
    std::vector<AXObservedEvent> events;
    driver.setHandler([&](const AXObservedEvent& event) { events.push_back(event); });
    const auto doc = window();
    world.announceWindow(doc);  // not observed yet: nobody hears it
    loop.runUntilIdle();
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(driver.observe(app));
    world.announceWindow(doc);
    EXPECT_TRUE(events.empty());  // delivered asynchronously
    loop.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (AXObservedEvent{app, "AXWindowCreated", ref(doc)}));

    // A notification already on its way when observation stops is dropped.
    world.announceWindow(doc);
    driver.unobserveAll();
    loop.runUntilIdle();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(world.observerCount(), 0u);
}

// An object that has gone (with an application that left the bus) no longer names its
// process; its news still belongs to the process it was observed for.
TEST_F(PanelAXDriverTest, NewsOfAGoneObjectCarriesTheObservedProcess) {
    std::vector<AXObservedEvent> events;
    driver.setHandler([&](const AXObservedEvent& event) { events.push_back(event); });
    const auto doc = window();
    ASSERT_TRUE(driver.observe(app));
    driver.observeElement(ref(doc), app);
    world.remove(doc);
    loop.runUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (AXObservedEvent{app, "AXUIElementDestroyed", ref(doc)}));
}

TEST_F(PanelAXDriverTest, WritesReachTheWorldAndRefusalsReportFalse) {
    const auto field = world.add(app, window(), {.role = "AXTextField", .value = "old"});
    EXPECT_TRUE(driver.setValue(ref(field), "new"));
    EXPECT_TRUE(driver.setSelectedRange(ref(field), AXRange{0, 1}));
    EXPECT_EQ(driver.readText(ref(field)), (AXTextState{"new", 0, 1}));
    world.refuseWrites(field);
    EXPECT_FALSE(driver.setValue(ref(field), "x"));
    EXPECT_EQ(world.text(field), "new");
    EXPECT_FALSE(driver.press(AXNodeRef::mock(1)));
    EXPECT_EQ(world.log(AXWorldLogEntry::Kind::write).size(), 3u);
}

}  // namespace
}  // namespace wayrune
