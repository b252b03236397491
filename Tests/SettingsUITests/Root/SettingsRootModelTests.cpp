#include <gtest/gtest.h>

#include "SettingsUI/Root/SettingsRootModel.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

TEST(SettingsRootModelTest, SidebarMarksTheSelectedSectionAndSelectsOnClick) {
    SettingsStoreHarness h;
    auto& store = h.makeStore();
    SettingsRootModel model(store);

    auto items = model.sidebarItems();
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0].title, "Overview & Permissions");
    EXPECT_EQ(items[0].symbolName, "checkmark.shield");
    EXPECT_TRUE(items[0].isSelected);

    model.select(SettingsSection::favoritesAndBlacklist);
    items = model.sidebarItems();
    EXPECT_FALSE(items[0].isSelected);
    EXPECT_TRUE(items[2].isSelected);
    EXPECT_EQ(model.detailSection(), SettingsSection::favoritesAndBlacklist);
}

TEST(SettingsRootModelTest, BannerTakesItsStylesTintAndSymbolAndClosesAtOnce) {
    SettingsStoreHarness h;
    auto& store = h.makeStore();
    SettingsRootModel model(store);
    EXPECT_EQ(model.banner(), std::nullopt);

    store.showBanner(StatusBanner::Style::warning, "Careful");
    EXPECT_EQ(model.banner(),
              (BannerPresentation{ThemeColor::orange, "exclamationmark.triangle.fill", "Careful"}));
    model.closeBanner();
    EXPECT_EQ(model.banner(), std::nullopt);
    EXPECT_EQ(h.loop.pendingTimers(), 0U);
}

TEST(SettingsRootModelTest, BecomingActiveRefreshesThePermissionReport) {
    SettingsStoreHarness h;
    auto& store = h.makeStore();
    SettingsRootModel model(store);
    model.applicationDidBecomeActive();
    h.loop.runUntilIdle();
    EXPECT_EQ(h.permissions.reportCalls.size(), 1U);
    EXPECT_TRUE(store.permissionReport->isCoreReady());
}

}  // namespace
}  // namespace wayrune
