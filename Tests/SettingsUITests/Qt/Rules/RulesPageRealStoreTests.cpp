#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "MemoryEngine/SQLiteDatabase.hpp"
#include "MemoryEngine/SQLiteMemoryEngine.hpp"
#include "Support/Core/TempFolder.hpp"
#include "SettingsUI/Qt/Rules/RulesListModel.hpp"
#include "SettingsUI/Qt/Rules/RulesPageView.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUITests/RuleIcons/FakeApplicationRegistry.hpp"
#include "SettingsUITests/RuleIcons/FakeFaviconSource.hpp"
#include "Support/Core/FakePermissionManager.hpp"
#include "Support/Core/FakeUpdateService.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"
#include "WayruneCore/KeyValueStore.hpp"

namespace wayrune::test {
namespace {

ContextSnapshot snapshotFor(ContextKey key, std::string bundleID) {
    ContextSnapshot snapshot;
    snapshot.app = HostAppInfo{std::move(bundleID), "Host", 100};
    snapshot.category = key.category;
    snapshot.primaryKey = std::move(key);
    snapshot.captureMethod = "test";
    return snapshot;
}

// The rules page on the real memory store: rules learned into a database on disk are
// listed, searched, and deleted through the page.
TEST(RulesPageOnRealStore, ListsSearchesAndDeletesLearnedRules) {
    WayruneL10n::shared().setLanguage(AppLanguage::english);
    TempFolder folder;
    const auto code = folder.makeFolder("Code").string();
    const auto photos = folder.makeFolder("Photos").string();

    VirtualClock clock;
    VirtualLoop loop(clock);
    SequentialUuidGenerator uuids;
    SQLiteMemoryEngine memory(loop, SQLiteDatabase::fileURL(folder / "memory.sqlite"),
                              MemoryStore::Dependencies{clock, uuids});
    loop.runTask(
        memory.recordSelection(snapshotFor(ContextKey::domain("github.com"), "org.mozilla.firefox"),
                               PanelActionType::save, code));
    loop.runTask(memory.recordSelection(
        snapshotFor(ContextKey::app("org.gimp.GIMP", AppCategory::creative), "org.gimp.GIMP"),
        PanelActionType::open, photos));

    FakePermissionManager permissions(loop, clock);
    FakeUpdateService updates(loop, clock);
    InMemoryKeyValueStore defaults;
    SettingsDependencies dependencies;
    dependencies.memoryEngine = &memory;
    dependencies.permissionManager = &permissions;
    dependencies.updateService = &updates;
    dependencies.appVersion = "1.0.0";
    SettingsStore store(dependencies, defaults, SettingsStore::Runtime{loop, clock, uuids});
    loop.runTask(store.refreshRules());

    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs(panels, files);
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    FakeApplicationRegistry registry;
    RuleApplicationResolver applications(registry);
    FakeFaviconSource favicons(loop);
    {
        RulesPageView view(SettingsPageContext{store, dialogs, desktop, clipboard},
                           RulesPageServices{applications, favicons});
        view.resize(900, 600);
        view.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(view.listModel()->rowCount(), 2);

        QTest::keyClicks(view.searchField(), "photos");
        ASSERT_EQ(view.listModel()->rowCount(), 1);
        const MemoryRule gimp = *view.listModel()->ruleAt(0);
        EXPECT_EQ(gimp.contextKey.scope, "org.gimp.GIMP");
        EXPECT_EQ(gimp.folderPath, photos);

        view.model().perform(RuleRowAction::remove, gimp);
        loop.runUntilIdle();
        loop.runTask(store.refreshRules());  // the delete's own refresh may still be queued
        QCoreApplication::processEvents();
        EXPECT_EQ(view.listModel()->rowCount(), 0);
        view.model().clearSearch();
        EXPECT_EQ(view.listModel()->rowCount(), 1);
    }
    EXPECT_EQ(loop.runTask(memory.allRules()).size(), 1u);
    WayruneL10n::shared().setLanguage(AppLanguage::system);
}

}  // namespace
}  // namespace wayrune::test
