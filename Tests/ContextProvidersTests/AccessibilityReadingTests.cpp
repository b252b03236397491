#include <map>

#include <gtest/gtest.h>

#include "ContextProviders/Support/AXTraversal.hpp"
#include "ContextProviders/Support/AXWindowSelection.hpp"
#include "ContextProviders/Support/SystemAXNode.hpp"
#include "ContextProviders/Support/SystemAccessibilityReader.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"
#include "Support/ContextProviders/FakeAccessibilityReader.hpp"

namespace wayrune {
namespace {

// A platform element with fixed attributes, standing in for another process.
class ScriptedElement final : public AXPlatformElement {
public:
    std::optional<std::vector<AXPlatformValue>> batch;
    std::map<std::string, AXPlatformValue, std::less<>> single;
    float timeout = -1;
    int batchRequests = 0;

    void setMessagingTimeout(float seconds) override { timeout = seconds; }
    std::optional<std::vector<AXPlatformValue>> copyMultipleAttributeValues(
        const std::vector<std::string>& names) override {
        ++batchRequests;
        EXPECT_EQ(names.size(), 9u);
        return batch;
    }
    std::optional<AXPlatformValue> copyAttributeValue(std::string_view name) override {
        const auto found = single.find(name);
        if (found == single.end())
            return std::nullopt;
        return found->second;
    }
    bool isSameElement(const AXPlatformElement& other) const override { return this == &other; }
};

std::shared_ptr<ScriptedElement> element(std::optional<std::string> role,
                                         std::optional<std::string> subrole = "AXStandardWindow") {
    auto result = std::make_shared<ScriptedElement>();
    const auto text = [](const std::optional<std::string>& t) -> AXPlatformValue {
        if (t)
            return *t;
        return AXPlatformNull{};
    };
    result->batch = std::vector<AXPlatformValue>{text(role),
                                                 text(subrole),
                                                 std::string(" Doc \n"),
                                                 AXPlatformURL{" https://a.example/ "},
                                                 AXPlatformError{},
                                                 AXPlatformNull{},
                                                 AXPlatformOther{},
                                                 AXPlatformPoint{10, 20},
                                                 AXPlatformSize{300, 200}};
    return result;
}

class ScriptedPlatform final : public AXPlatform {
public:
    bool trusted = true;
    std::shared_ptr<ScriptedElement> app = std::make_shared<ScriptedElement>();
    bool isProcessTrusted() const override { return trusted; }
    AXPlatformElementPtr applicationElement(std::int32_t) const override { return app; }
};

TEST(SystemAXNodeTests, ReadsTheBatchOnceAndCleansValues) {
    auto platformElement = element("AXWindow");
    SystemAXNode node(platformElement, 0.25f);
    EXPECT_FLOAT_EQ(platformElement->timeout, 0.25f);
    EXPECT_EQ(node.role(), "AXWindow");
    EXPECT_EQ(node.title(), "Doc");                   // trimmed text
    EXPECT_EQ(node.value(), " https://a.example/ ");  // an address stays as it is
    EXPECT_EQ(node.description(), std::nullopt);      // error value
    EXPECT_EQ(node.identifier(), std::nullopt);       // null
    EXPECT_EQ(node.placeholder(), std::nullopt);      // other type
    EXPECT_EQ(node.frame(), (CaptureRect{10, 20, 300, 200}));
    EXPECT_EQ(platformElement->batchRequests, 1);
}

TEST(SystemAXNodeTests, BlankRoleIsNoRole) {
    SystemAXNode node(element(std::string("  \t "), std::string(" ")), 0.25f);
    EXPECT_EQ(node.role(), std::nullopt);
    EXPECT_FALSE(AXWindowSelection::isDialogOrSheet(node));
    EXPECT_TRUE(AXWindowSelection::qualifies(node));
}

TEST(SystemAXNodeTests, BatchOfWrongLengthGivesAnEmptyNode) {
    for (const std::size_t length : {8u, 10u}) {
        auto platformElement = element("AXWindow");
        platformElement->batch->resize(length, std::string("x"));
        SystemAXNode node(platformElement, 0.25f);
        EXPECT_EQ(node.role(), std::nullopt) << length;
        EXPECT_EQ(node.title(), std::nullopt) << length;
        EXPECT_EQ(node.frame(), std::nullopt) << length;
    }
}

TEST(SystemAXNodeTests, FrameNeedsAPointAndASize) {
    auto platformElement = element("AXWindow");
    (*platformElement->batch)[7] = AXPlatformSize{1, 2};
    EXPECT_EQ(SystemAXNode(platformElement, 0.25f).frame(), std::nullopt);
}

TEST(SystemAXNodeTests, ChildrenAreCappedAndInheritTheTimeout) {
    auto parent = element("AXGroup");
    AXPlatformElementList list;
    for (int i = 0; i < 601; ++i)
        list.elements.push_back(element("AXButton"));
    parent->single["AXChildren"] = list;
    SystemAXNode node(parent, 0.5f);
    const auto children = node.children();
    ASSERT_EQ(children.size(), 600u);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<ScriptedElement>(
                        static_cast<SystemAXNode&>(*children.front()).element())
                        ->timeout,
                    0.5f);
    EXPECT_EQ(node.children().front(), children.front());  // cached: same nodes again

    auto malformed = element("AXGroup");
    malformed->single["AXChildren"] = AXPlatformOther{};
    EXPECT_TRUE(SystemAXNode(malformed, 0.25f).children().empty());
}

TEST(WindowSelectionTests, DialogsSheetsAndNonWindows) {
    struct Row {
        AXSpec shape;
        bool dialog;
        bool qualifies;
    };
    const std::vector<Row> rows = {
        {{.role = "AXWindow", .subrole = "AXStandardWindow"}, false, true},
        {{.role = "AXWindow", .identifier = "NSSavePanel"}, true, false},
        {{.role = "AXWindow", .identifier = "open-PANEL"}, true, false},
        {{.role = "AXSheet"}, true, false},
        {{.role = "AXWindow", .subrole = "AXSystemDialog"}, true, false},
        {{.role = "AXMenu"}, false, false},
        {{}, false, true},  // no role (as a blank role reads) passes both halves
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto node = makeAXNode(rows[i].shape);
        EXPECT_EQ(AXWindowSelection::isDialogOrSheet(*node), rows[i].dialog) << i;
        EXPECT_EQ(AXWindowSelection::qualifies(*node), rows[i].qualifies) << i;
    }
}

TEST(WindowSelectionTests, PrefersTheFirstStandardWindow) {
    const auto dialog = makeAXNode(
        {.role = "AXWindow", .subrole = "AXStandardWindow", .identifier = "nssavepanel"});
    const auto floating = makeAXNode({.role = "AXWindow", .subrole = "AXFloatingWindow"});
    const auto standard = makeAXWindow("Doc");
    EXPECT_EQ(AXWindowSelection::selectNonDialogWindow({dialog, floating, standard}), standard);
    EXPECT_EQ(AXWindowSelection::selectNonDialogWindow({dialog, floating}), floating);
    EXPECT_EQ(AXWindowSelection::selectNonDialogWindow({dialog}), nullptr);
    EXPECT_EQ(AXWindowSelection::selectNonDialogWindow({}), nullptr);
}

TEST(SystemAccessibilityReaderTests, CandidatesAreDistinctAndQualified) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto focused = element("AXWindow");
    auto sheet = element("AXSheet");
    AXPlatformElementList listed;
    listed.elements = {focused, sheet};
    for (int i = 0; i < 6; ++i)
        listed.elements.push_back(element("AXWindow"));
    platform->app->single = {
        {"AXFocusedWindow", focused}, {"AXMainWindow", focused}, {"AXWindows", listed}};
    SystemAccessibilityReader reader(0.25f, platform);

    const auto windows = reader.candidateWindows(42);
    // focused once; the sheet dropped; of the listed ones only the first six were looked at
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_EQ(static_cast<SystemAXNode&>(*windows[0]).element(), focused);
    EXPECT_EQ(static_cast<SystemAXNode&>(*windows[1]).element(), listed.elements[2]);

    EXPECT_TRUE(reader.candidateWindows(0).empty());
    platform->trusted = false;
    EXPECT_TRUE(reader.candidateWindows(42).empty());
    EXPECT_EQ(reader.focusedWindow(42), nullptr);
}

TEST(SystemAccessibilityReaderTests, FocusedWindowFallsBackToTheListedWindows) {
    auto platform = std::make_shared<ScriptedPlatform>();
    auto dialog = element("AXWindow", "AXDialog");
    auto floating = element("AXWindow", "AXFloatingWindow");
    auto standard = element("AXWindow");
    AXPlatformElementList listed;
    listed.elements = {dialog, floating, standard};
    platform->app->single = {{"AXFocusedWindow", dialog}, {"AXWindows", listed}};
    SystemAccessibilityReader reader(0.25f, platform);
    const auto window = reader.focusedWindow(7);
    ASSERT_TRUE(window);
    EXPECT_EQ(static_cast<SystemAXNode&>(*window).element(), standard);
    EXPECT_FLOAT_EQ(platform->app->timeout, 0.25f);

    // Only a dialog open: no window at all.
    listed.elements = {dialog};
    platform->app->single["AXWindows"] = listed;
    EXPECT_EQ(reader.focusedWindow(7), nullptr);
}

TEST(SystemAccessibilityReaderTests, TheLinuxPlatformShowsNothing) {
    SystemAccessibilityReader reader;
    EXPECT_FALSE(reader.isProcessTrusted());
    EXPECT_EQ(reader.hostWindow(1), nullptr);
    EXPECT_TRUE(reader.candidateWindows(1).empty());
}

TEST(HostWindowTests, RefusesDialogsAndNeedsTrust) {
    FakeAccessibilityReader reader;
    reader.show(5, makeAXNode({.role = "AXWindow", .subrole = "AXDialog"}));
    EXPECT_EQ(reader.hostWindow(5), nullptr);
    const auto window = makeAXWindow("Doc");
    reader.show(5, window);
    EXPECT_EQ(reader.hostWindow(5), window);
    reader.trusted = false;
    EXPECT_EQ(reader.hostWindow(5), nullptr);
}

// root ─┬─ a (AXWebArea) ── a1
//       ├─ b (subrole AXDialog) ── b1
//       └─ c ── c1 ── c2
struct Tree {
    FakeAXNodePtr c2 = makeAXNode({.role = "AXStaticText", .title = "c2"});
    FakeAXNodePtr c1 = makeAXNode({.role = "AXGroup", .title = "c1", .children = {c2}});
    FakeAXNodePtr c = makeAXNode({.role = "AXGroup", .title = "c", .children = {c1}});
    FakeAXNodePtr b1 = makeAXNode({.role = "AXButton", .title = "b1"});
    FakeAXNodePtr b =
        makeAXNode({.role = "AXWindow", .subrole = "AXDialog", .title = "b", .children = {b1}});
    FakeAXNodePtr a1 = makeAXNode({.role = "AXLink", .title = "a1"});
    FakeAXNodePtr a = makeAXNode({.role = "AXWebArea", .title = "a", .children = {a1}});
    FakeAXNodePtr root = makeAXNode(
        {.role = "AXWindow", .subrole = "AXDialog", .title = "root", .children = {a, b, c}});

    std::vector<std::string> visited(int maxDepth, std::size_t maxNodes,
                                     const RoleSet& pruned = AXTraversal::defaultPrunedRoles,
                                     const CancelToken& cancel = {}) const {
        std::vector<std::string> titles;
        AXTraversal::walk(
            root, maxDepth, maxNodes, pruned,
            [&](const AXNodePtr& node, int depth) {
                titles.push_back(*node->title() + "@" + std::to_string(depth));
                return false;
            },
            cancel);
        return titles;
    }
};

TEST(TraversalTests, WalksBreadthFirstAndPrunes) {
    const Tree tree;
    using V = std::vector<std::string>;
    // The root is visited although its subrole is a dialog one; below it, the web area
    // and the dialog are skipped with everything under them.
    EXPECT_EQ(tree.visited(10, 100), (V{"root@0", "c@1", "c1@2", "c2@3"}));
    EXPECT_EQ(tree.visited(2, 100), (V{"root@0", "c@1", "c1@2"}));
    EXPECT_EQ(tree.visited(0, 100), (V{"root@0"}));
    EXPECT_EQ(tree.visited(10, 1), (V{"root@0"}));
    // The pruned web area and dialog use up two of the four entries.
    EXPECT_EQ(tree.visited(10, 4), (V{"root@0", "c@1"}));
    EXPECT_EQ(tree.visited(10, 100, RoleSet{"AXWindow"}), V{});
    EXPECT_EQ(tree.a->childrenReads, 0);
    EXPECT_EQ(tree.b->childrenReads, 0);
}

TEST(TraversalTests, StopsWhenTheVisitorOrTheCallerSaysSo) {
    const Tree tree;
    int visits = 0;
    AXTraversal::walk(tree.root, 10, 100, AXTraversal::defaultPrunedRoles,
                      [&](const AXNodePtr&, int) { return ++visits == 2; });
    EXPECT_EQ(visits, 2);

    CancelSource source;
    tree.c->onChildrenRead = [&] { source.cancel(); };
    EXPECT_EQ(tree.visited(10, 100, AXTraversal::defaultPrunedRoles, source.token()),
              (std::vector<std::string>{"root@0", "c@1"}));

    const auto texts = AXTraversal::collect(tree.root, 10, 100, AXTraversal::defaultPrunedRoles,
                                            [](const AXNode& n) { return n.role() == "AXGroup"; });
    EXPECT_EQ(texts, (std::vector<AXNodePtr>{tree.c, tree.c1}));
}

}  // namespace
}  // namespace wayrune
