#include <gtest/gtest.h>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "Support/PanelBridge/AXWorld.hpp"
#include "Support/PanelBridge/FakePanelAXDriver.hpp"

namespace wayrune {
namespace {

using NodeID = AXWorld::NodeID;

// Counts the attribute reads per node, to show what a scan did not read.
class CountingReader final : public AXTreeReading {
public:
    explicit CountingReader(AXTreeReading& inner) : inner(inner) {}
    AXNodeAttributes attributes(const AXNodeRef& node) override {
        ++reads[node];
        return inner.attributes(node);
    }
    std::vector<AXNodeRef> elements(const AXNodeRef& node, std::string_view name) override {
        return inner.elements(node, name);
    }
    AXSelection selection(const AXNodeRef& node) override { return inner.selection(node); }

    AXTreeReading& inner;
    std::map<AXNodeRef, int, decltype([](const AXNodeRef& a, const AXNodeRef& b) {
                 return a.elementBox()->element < b.elementBox()->element;
             })>
        reads;
};

class AXTreeScannerTest : public ::testing::Test {
protected:
    VirtualLoop loop;
    AXWorld world{loop};
    FakePanelAXDriver driver{world};
    std::int32_t pid = world.launch("com.example.app", "App");
    NodeID window = world.add(pid, 0, {.role = "AXWindow", .title = "Save"});
    AXTreeScanner scanner;

    NodeID add(NodeID parent, AXWorld::NodeSpec shape) { return world.add(pid, parent, shape); }
    AXScanResult scan() { return scanner.scan(AXNodeRef::element(window), driver); }
    static std::string fileURL(int i) { return "file:///tmp/f" + std::to_string(i) + ".txt"; }
};

TEST_F(AXTreeScannerTest, DepthLimitVisitsLevel28ButNot29) {
    NodeID parent = window;
    for (int depth = 1; depth <= 30; ++depth)
        parent = add(parent, {.role = "AXGroup"});
    const auto result = scan();
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.nodesVisited, 29);  // depths 0 to 28
}

TEST_F(AXTreeScannerTest, NodeLimitStopsTheWalkAndCollectionsMayExceedIt) {
    for (int i = 0; i < 1000; ++i)
        add(window, {.role = "AXGroup"});
    auto result = scan();
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(result.nodesVisited, 900);

    // Items inspected inside a collection are added on top of the walk.
    world.remove(window);
    window = world.add(pid, 0, {.role = "AXWindow"});
    for (int i = 0; i < 898; ++i)
        add(window, {.role = "AXGroup"});
    const auto list = add(window, {.role = "AXList"});
    for (int i = 0; i < 10; ++i)
        add(list, {.role = "AXGroup"});
    result = scan();
    EXPECT_EQ(result.nodesVisited, 900 + 10);
}

TEST_F(AXTreeScannerTest, LeafControlsAreRecordedAndNotEntered) {
    const auto button = add(window, {.role = "AXButton", .title = "Save"});
    add(button, {.role = "AXStaticText", .value = "inside button"});
    const auto combo = add(window, {.role = "AXComboBox"});
    add(combo, {.role = "AXStaticText", .value = "inside combo"});
    const auto popUp = add(window, {.role = "AXPopUpButton", .value = "Desktop"});
    add(popUp, {.role = "AXMenu"});
    add(window, {.role = "AXWebArea"});
    for (int i = 0; i < 41; ++i)
        add(window, {.role = "AXStaticText", .value = std::to_string(i)});

    const auto result = scan();
    ASSERT_EQ(result.buttons.size(), 1u);
    EXPECT_EQ(result.buttons[0].path, "AXWindow/AXButton[0]");
    ASSERT_EQ(result.textFields.size(), 1u);
    EXPECT_EQ(result.textFields[0].attributes.role, "AXComboBox");
    EXPECT_EQ(result.popUpButtons.size(), 1u);
    ASSERT_EQ(result.staticTexts.size(), 40u);
    EXPECT_EQ(result.staticTexts[0].attributes.value, "inside combo");
    // root, button, combo, its text, pop-up, web area, 41 texts
    EXPECT_EQ(result.nodesVisited, 47);
    EXPECT_EQ(result.prunedRoles, (std::map<std::string, std::int64_t>{{"AXWebArea", 1}}));
}

TEST_F(AXTreeScannerTest, SheetsAreVisitedOnceWithDepthAndPath) {
    world.setAttribute(window, "AXDocument", AXURLValue{"file:///tmp/root.txt"});
    world.setAttribute(window, "AXURL", AXURLValue{"file:///tmp/"});
    add(window, {.role = "AXGroup"});
    add(window, {.role = "AXGroup"});
    const auto both = world.addSheet(pid, window, {.document = "file:///tmp/sheet.txt"});
    const auto split = add(both, {.role = "AXSplitGroup"});
    for (int i = 0; i < 5; ++i)
        add(split, {.role = "AXGroup"});
    add(split, {.role = "AXButton", .title = "Go"});
    const auto onlySheet = world.addSheet(pid, window, {}, /*alsoChild=*/false);
    add(onlySheet, {.role = "AXTextField"});

    CountingReader reader(driver);
    const auto result = scanner.scan(AXNodeRef::element(window), reader,
                                     driver.attributes(AXNodeRef::element(window)));
    ASSERT_EQ(result.buttons.size(), 1u);
    EXPECT_EQ(result.buttons[0].path, "AXWindow/AXSheet[2]/AXSplitGroup[0]/AXButton[5]");
    EXPECT_EQ(result.buttons[0].sheetDepth, 1);
    ASSERT_EQ(result.textFields.size(), 1u);
    EXPECT_EQ(result.textFields[0].sheetDepth, 1);
    EXPECT_EQ(result.documentURLs, (std::vector<std::string>{"file:///tmp/root.txt", "file:///tmp/",
                                                             "file:///tmp/sheet.txt"}));
    EXPECT_EQ(reader.reads.count(AXNodeRef::element(window)), 0u);  // given, not re-read
    EXPECT_EQ(reader.reads[AXNodeRef::element(both)], 1);
}

TEST_F(AXTreeScannerTest, FileListSamplesEachURLOnceAndSidebarsNotAtAll) {
    const auto sidebar = add(window, {.role = "AXOutline", .description = "Sidebar"});
    const auto sidebarRow = add(sidebar, {.role = "AXRow", .url = "file:///Users/"});
    world.setList(sidebar, "AXSelectedRows", {sidebarRow});

    const auto table = add(window, {.role = "AXOutline", .description = "list view"});
    std::vector<NodeID> rows;
    for (int i = 0; i < 3; ++i) {
        const auto row = add(table, {.role = "AXRow"});
        const auto cell = add(row, {.role = "AXCell"});
        add(cell, {.role = "AXStaticText", .url = fileURL(i)});
        rows.push_back(row);
    }
    const auto web = add(table, {.role = "AXRow", .url = "https://example.com/"});
    add(web, {.role = "AXCell", .url = fileURL(9)});
    world.setList(table, "AXRows", rows);
    world.appendToList(table, "AXRows", web);
    world.setList(table, "AXSelectedRows", {rows[1]});

    const auto result = scan();
    ASSERT_EQ(result.collections.size(), 2u);
    EXPECT_TRUE(result.collections[0].looksLikeSidebar());
    EXPECT_TRUE(result.collections[0].itemURLs.empty());
    EXPECT_EQ(result.collections[0].selectedCount, 0);
    EXPECT_EQ(result.collections[1].itemURLs,
              (std::vector<std::string>{fileURL(1), fileURL(0), fileURL(2), fileURL(9)}));
    EXPECT_EQ(result.collections[1].selectedCount, 1);
}

TEST_F(AXTreeScannerTest, ColumnBrowserUsesTheLastTwoColumns) {
    const auto browser = add(window, {.role = "AXBrowser"});
    std::vector<NodeID> columns;
    std::vector<NodeID> selectedRows;
    for (int c = 0; c < 3; ++c) {
        const auto column = add(browser, {.role = "AXScrollArea"});
        const auto list = add(column, {.role = "AXList"});
        const auto row =
            add(list, {.role = "AXGroup", .url = "file:///c" + std::to_string(c) + "/"});
        add(list, {.role = "AXGroup", .url = "file:///c" + std::to_string(c) + "/other"});
        world.setList(list, "AXSelectedChildren", {row});
        columns.push_back(column);
    }
    world.setList(browser, "AXColumns", columns);

    const auto result = scan();
    ASSERT_EQ(result.collections.size(), 1u);
    const auto& sample = result.collections[0];
    EXPECT_EQ(sample.directoryURLs, std::vector<std::string>{"file:///c1/"});
    EXPECT_EQ(sample.itemURLs, (std::vector<std::string>{"file:///c2/", "file:///c2/other"}));
    EXPECT_EQ(sample.selectedCount, 1);

    // Without columns a browser is sampled like any collection.
    world.setList(browser, "AXColumns", {});
    const auto plain = scan();
    EXPECT_EQ(plain.collections[0].directoryURLs, std::vector<std::string>{});
    EXPECT_EQ(plain.collections[0].itemURLs.size(), 6u);  // found through its children
    EXPECT_EQ(plain.collections[0].itemURLs.front(), "file:///c0/");
}

}  // namespace
}  // namespace wayrune
