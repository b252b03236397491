#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "SettingsUI/Qt/Pages/FavoritesBlacklistView.hpp"
#include "SettingsUI/Qt/Pages/RowActionDelegate.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"

namespace wayrune {
namespace {

TEST(FavoritesBlacklistViewTest, TrashButtonRemovesTheRowsEntryAndAddWaitsForAValue) {
    SettingsStoreHarness h;
    auto& store = h.makeStore();
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    BlacklistEntry entry;
    entry.id = h.uuids.next();
    entry.kind = BlacklistEntry::Kind::domain;
    entry.value = "<b>bank</b>&example.com";
    store.blacklist = {entry};
    FavoritesBlacklistView view(SettingsPageContext{store, dialogs, desktop, clipboard});
    view.resize(900, 900);
    view.show();
    QApplication::processEvents();

    QListView* list = view.blacklistList();
    ASSERT_TRUE(list->isVisible());
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_TRUE(list->model()->data(first).toString().contains(QStringLiteral("<b>bank</b>&")));
    const QRect row = list->visualRect(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      RowActionDelegate::buttonRect(row, 0, 1).center());
    h.loop.runUntilIdle();
    EXPECT_EQ(h.memory.removedBlacklistEntryIDs, std::vector<Uuid>{entry.id});

    auto* add = view.findChild<QPushButton*>(QStringLiteral("addEntryButton"));
    auto* value = view.findChild<QLineEdit*>(QStringLiteral("valueField"));
    EXPECT_FALSE(add->isEnabled());
    QTest::keyClicks(value, QStringLiteral("   "));
    EXPECT_FALSE(add->isEnabled());
    QTest::keyClicks(value, QStringLiteral("example.org"));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_TRUE(value->text().isEmpty());
    h.loop.runUntilIdle();
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
}

}  // namespace
}  // namespace wayrune
