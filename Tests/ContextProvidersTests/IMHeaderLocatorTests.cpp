#include <gtest/gtest.h>

#include "ContextProviders/IM/IMHeaderLocator.hpp"
#include "Support/ContextProviders/CapturePrinters.hpp"
#include "Support/ContextProviders/FakeAXNode.hpp"

namespace wayrune {
namespace {

// Windows are placed away from the screen origin so that every rule is measured from
// the window's own edges.
constexpr double originX = 100;
constexpr double originY = 50;

AXNodePtr text(double x, double y, std::string value, std::string role = "AXStaticText",
               double width = 120, double height = 20) {
    return makeAXNode({.role = std::move(role),
                       .value = std::move(value),
                       .frame = CaptureRect{originX + x, originY + y, width, height}});
}

AXNodePtr splitter(double x, double width, double height = 600) {
    return makeAXNode(
        {.role = "AXSplitter", .frame = CaptureRect{originX + x, originY, width, height}});
}

FakeAXNodePtr window(std::vector<AXNodePtr> children, double width = 1000, double height = 700) {
    return makeAXWindow("WeChat", std::move(children),
                        CaptureRect{originX, originY, width, height});
}

std::optional<Conversation> header(const AXNodePtr& w,
                                   std::optional<IMFamily> family = IMFamily::wechat) {
    return IMHeaderLocator::header(w, family);
}

const std::optional<Conversation> none;
std::optional<Conversation> chat(std::string name) {
    return Conversation{std::move(name), false};
}
std::optional<Conversation> group(std::string name) {
    return Conversation{std::move(name), true};
}

TEST(IMHeaderLocatorTests, WindowWithoutAreaIsNotWalked) {
    for (const auto& frame :
         {std::optional<CaptureRect>{}, std::optional(CaptureRect{0, 0, 0, 700}),
          std::optional(CaptureRect{0, 0, 1000, 0})}) {
        const auto w = makeAXWindow("WeChat", {text(300, 10, "Alice")}, frame);
        EXPECT_EQ(header(w), none);
        EXPECT_EQ(w->childrenReads, 0);
    }
}

TEST(IMHeaderLocatorTests, HeaderStripBounds) {
    EXPECT_EQ(header(window({text(300, 110, "Alice")})), chat("Alice"));
    EXPECT_EQ(header(window({text(300, 111, "Alice")})), none);
    EXPECT_EQ(header(window({text(849, 10, "Alice")})), chat("Alice"));
    EXPECT_EQ(header(window({text(850, 10, "Alice")})), none);
}

TEST(IMHeaderLocatorTests, SidebarBoundaryWithoutDivider) {
    EXPECT_EQ(header(window({text(219, 10, "Alice")})), none);
    EXPECT_EQ(header(window({text(220, 10, "Alice")})), chat("Alice"));
    EXPECT_EQ(header(window({text(309, 10, "Alice")}, 2000)), none);
    EXPECT_EQ(header(window({text(310, 10, "Alice")}, 2000)), chat("Alice"));
}

TEST(IMHeaderLocatorTests, DividerMovesTheBoundary) {
    // A label right of the default boundary (220) but left of the divider's right edge.
    const auto label = [] { return text(205, 10, "Alice"); };
    EXPECT_EQ(header(window({splitter(200, 10), label()})), none);
    EXPECT_EQ(header(window({splitter(200, 10), text(210, 10, "Alice")})), chat("Alice"));
    // Ignored dividers leave the default boundary, which the label lies left of.
    EXPECT_EQ(header(window({splitter(200, 13), text(215, 10, "Alice")})), none);
    EXPECT_EQ(header(window({splitter(140, 10), text(215, 10, "Alice")})), none);
    EXPECT_EQ(header(window({splitter(600, 10), text(215, 10, "Alice")})), none);
    EXPECT_EQ(header(window({splitter(200, 10, 300), text(215, 10, "Alice")})), none);
}

TEST(IMHeaderLocatorTests, RankingAndAmbiguity) {
    EXPECT_EQ(header(window({text(300, 5, "Bob"), text(300, 30, "Alice", "AXHeading")})),
              chat("Alice"));
    EXPECT_EQ(header(window({text(300, 30, "Bob"), text(300, 5, "Alice")})), chat("Alice"));
}

TEST(IMHeaderLocatorTests, SameHeightNamesAreAmbiguous) {
    EXPECT_EQ(header(window({text(500, 20, "Bob"), text(300, 23, "Alice")})), none);
    EXPECT_EQ(header(window({text(500, 20, "Bob"), text(300, 25, "Alice")})), chat("Bob"));
    EXPECT_EQ(header(window({text(500, 20, "Bob"), text(300, 20, "Bob")})), chat("Bob"));
    // Equal tops with equal names: the one further left is kept (and it is no conflict).
    EXPECT_EQ(header(window({text(300, 20, "Alice"), text(500, 20, "Alice", "AXHeading")})),
              chat("Alice"));
}

TEST(IMHeaderLocatorTests, MemberCountBesideOrBelowMakesAGroup) {
    // The name spans x 300 to 420 and y 10 to 30.
    EXPECT_EQ(header(window({text(300, 10, "Team"), text(430, 12, "(5)", "AXStaticText", 30, 16)})),
              group("Team"));
    EXPECT_EQ(header(window({text(300, 10, "Team"), text(460, 12, "(5)", "AXStaticText", 30, 16)})),
              chat("Team"));
    EXPECT_EQ(header(window({text(300, 10, "Team"), text(300, 50, "12 members")})), group("Team"));
    EXPECT_EQ(header(window({text(300, 10, "Team"), text(300, 65, "12 members")})), chat("Team"));
    EXPECT_EQ(header(window({text(300, 10, "Team (12)")})), group("Team"));
}

TEST(IMHeaderLocatorTests, PrunedListsAndTelegramSavedMessages) {
    const auto list = makeAXNode({.role = "AXList", .children = {text(300, 10, "Alice")}});
    EXPECT_EQ(header(window({list})), none);
    EXPECT_EQ(list->childrenReads, 0);

    EXPECT_EQ(header(window({text(300, 10, "收藏")}), IMFamily::telegram), chat("收藏"));
    EXPECT_EQ(header(window({text(300, 10, "收藏")}), IMFamily::wechat), none);
}

}  // namespace
}  // namespace wayrune
