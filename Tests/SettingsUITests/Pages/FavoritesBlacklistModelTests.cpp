#include <gtest/gtest.h>

#include "SettingsUI/Pages/Favorites/FavoritesBlacklistModel.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

using Kind = BlacklistEntry::Kind;

struct FavoritesPageTest : ::testing::Test {
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    FakeFileSystemProbe probe;
    FavoritesBlacklistModel model{SettingsPageContext{store, dialogs, desktop, clipboard}, probe};

    FavoritesPageTest() { probe.setHome("/home/me").addDirectory("/home/me/Work"); }
};

TEST_F(FavoritesPageTest, FavouritesShowAvailabilityCountAndDividers) {
    EXPECT_EQ(model.favoritesCountText(), "0 favorite folders");
    EXPECT_TRUE(model.favoriteRows().empty());

    store.favorites = {FavoriteFolder(Uuid{}, "/home/me/Work", "Work", 0, 0)};
    EXPECT_EQ(model.favoritesCountText(), "1 favorite folders");
    auto rows = model.favoriteRows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].path, "~/Work");
    EXPECT_TRUE(rows[0].isAvailable);
    EXPECT_EQ(rows[0].symbol, "star.fill");
    EXPECT_FALSE(rows[0].hasDividerBelow);
    model.reveal(rows[0]);
    EXPECT_EQ(desktop.openedFolders, std::vector<std::string>{"/home/me/Work"});

    store.favorites = {FavoriteFolder(Uuid{}, "/home/me/Work", "Work", 0, 0),
                       FavoriteFolder(Uuid{}, "/media/usb/Photos", "Photos", 1, 0)};
    rows = model.favoriteRows();
    EXPECT_TRUE(rows[0].hasDividerBelow);
    EXPECT_FALSE(rows[1].isAvailable);
    EXPECT_EQ(rows[1].symbolColor, ThemeColor::orange);
    ASSERT_TRUE(rows[1].unavailablePill.has_value());
    EXPECT_EQ(rows[1].unavailablePill->text, "Unavailable");
    model.reveal(rows[1]);  // nothing to reveal
    EXPECT_EQ(desktop.openedFolders.size(), 1U);
}

TEST_F(FavoritesPageTest, AddFolderAsksWithItsPromptAndCancelDoesNothing) {
    model.addFolder();
    h.loop.runUntilIdle();
    EXPECT_EQ(panels.prompts, std::vector<std::string>{"Add to Favorites"});
    EXPECT_TRUE(h.memory.addedFavorites.empty());

    panels.answers.push_back("/home/me/Work");
    model.addFolder();
    h.loop.runUntilIdle();
    ASSERT_EQ(h.memory.addedFavorites.size(), 1U);
    EXPECT_EQ(h.memory.addedFavorites.front().path, "/home/me/Work");
}

TEST_F(FavoritesPageTest, AddFormSendsTheScopeOnlyForChatPartnersAndClearsAtOnce) {
    EXPECT_EQ(model.selectedKind(), Kind::domain);
    EXPECT_FALSE(model.showsBrowseButton());
    model.setNewValue(" \n\t");
    EXPECT_FALSE(model.isAddEnabled());

    model.setSelectedKind(Kind::contact);
    EXPECT_TRUE(model.showsScopeRow());
    model.setNewScope("com.tencent.xinWeChat");
    model.setSelectedKind(Kind::domain);
    model.setNewValue("example.com");
    EXPECT_TRUE(model.isAddEnabled());
    model.addEntry();
    EXPECT_EQ(model.newValue(), "");
    EXPECT_EQ(model.newScope(), "");
    EXPECT_EQ(model.selectedKind(), Kind::domain);
    h.loop.runUntilIdle();
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].scope, "");

    model.setSelectedKind(Kind::contact);
    model.setNewValue("Alice");
    model.setNewScope("com.tencent.xinWeChat");
    model.addEntry();
    h.loop.runUntilIdle();
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 2U);
    EXPECT_EQ(h.memory.addedBlacklistEntries[1].scope, "com.tencent.xinWeChat");

    store.blacklist = h.memory.addedBlacklistEntries;
    auto rows = model.blacklistRows();
    EXPECT_TRUE(rows[0].scopeLine.empty());
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_TRUE(rows[0].hasDividerBelow);
    EXPECT_FALSE(rows[1].hasDividerBelow);
    bool scoped = false;
    for (const auto& row : rows) {
        scoped |= row.scopeLine == "Scope: com.tencent.xinWeChat";
    }
    EXPECT_TRUE(scoped);
}

TEST_F(FavoritesPageTest, BrowseReplacesTheValueAndFolderEntriesShowTheHomeAsTilde) {
    model.setSelectedKind(Kind::folderPrefix);
    EXPECT_TRUE(model.showsBrowseButton());
    model.setNewValue("typed");
    model.browse();  // cancelled
    EXPECT_EQ(model.newValue(), "typed");
    panels.answers.push_back("/home/me/Work");
    model.browse();
    EXPECT_EQ(panels.prompts.back(), "Choose Ignored Folder");
    EXPECT_EQ(model.newValue(), "/home/me/Work");

    BlacklistEntry folder;
    folder.kind = Kind::folderPrefix;
    folder.value = "/home/me/Work";
    BlacklistEntry domain;
    domain.kind = Kind::domain;
    domain.value = "/home/me/not-a-path";
    store.blacklist = {folder, domain};
    auto rows = model.blacklistRows();
    EXPECT_EQ(rows[0].value, "~/Work");
    EXPECT_EQ(rows[1].value, "/home/me/not-a-path");
}

TEST_F(FavoritesPageTest, KindsAreListedInDeclarationOrderAndSymbolsAreDrawable) {
    auto kinds = FavoritesBlacklistModel::kindOptions();
    ASSERT_EQ(kinds.size(), 5U);
    EXPECT_EQ(kinds.front().first, Kind::app);
    EXPECT_EQ(kinds.back().first, Kind::folderPrefix);
    for (auto name :
         {FavoritesBlacklistModel::addFolderSymbol, FavoritesBlacklistModel::emptyFavoritesSymbol,
          FavoritesBlacklistModel::revealSymbol, FavoritesBlacklistModel::removeSymbol,
          FavoritesBlacklistModel::privacySymbol}) {
        EXPECT_NE(SymbolCatalog::find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace wayrune
