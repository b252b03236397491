#include "FloatingHUD/Content/HUDMenuModel.hpp"

#include <gtest/gtest.h>

namespace wayrune {
namespace {

HUDMenuEntry item(std::string title, std::vector<std::string>& log, bool enabled = true,
                  std::optional<std::string> subtitle = std::nullopt) {
    return HUDMenuEntry::item({title, std::move(subtitle), std::nullopt, enabled, false,
                               [&log, title] { log.push_back(title); }});
}

TEST(HUDMenuModel, TagsNumberItemsSkippingSeparators) {
    std::vector<std::string> log;
    HUDMenuModel menu;
    ASSERT_TRUE(menu.rebuild({item("one", log, true, ""), HUDMenuEntry::separator(),
                              item("two", log, true, "sub"), item("off", log, false)}));
    ASSERT_EQ(menu.rows().size(), 4u);
    EXPECT_EQ(menu.rows()[0].tag, 1);
    EXPECT_EQ(menu.rows()[0].subtitle, std::nullopt);  // an empty subtitle is dropped
    EXPECT_TRUE(menu.rows()[1].isSeparator);
    EXPECT_EQ(menu.rows()[2].tag, 2);
    EXPECT_EQ(menu.rows()[2].subtitle, "sub");
    EXPECT_EQ(menu.rows()[3].tag, 3);

    EXPECT_TRUE(menu.select(2));
    EXPECT_FALSE(menu.select(3));  // disabled
    EXPECT_FALSE(menu.select(0));
    EXPECT_FALSE(menu.select(9));
    EXPECT_EQ(log, std::vector<std::string>{"two"});
}

TEST(HUDMenuModel, AnEmptyProviderShowsNoMenuAndKeepsTheLastOne) {
    std::vector<std::string> log;
    HUDMenuModel menu;
    EXPECT_FALSE(menu.rebuild({}));
    ASSERT_TRUE(menu.rebuild({item("old", log)}));
    EXPECT_FALSE(menu.rebuild({}));
    EXPECT_TRUE(menu.select(1));
    // A new menu replaces the old actions.
    ASSERT_TRUE(menu.rebuild({item("new", log)}));
    EXPECT_TRUE(menu.select(1));
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
}

}  // namespace
}  // namespace wayrune
