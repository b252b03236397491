#include <gtest/gtest.h>

#include "SettingsUI/Pages/Updates/SoftwareUpdateCardModel.hpp"
#include "Support/SettingsUI/FakeDesktop.hpp"
#include "Support/SettingsUI/SettingsStoreHarness.hpp"
#include "WayruneCore/SymbolCatalog.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {
namespace {

const std::string checksum(64, 'a');

struct UpdateCardTest : ::testing::Test {
    SettingsStoreHarness h;
    SettingsStore& store = h.makeStore();
    FakeFilePanels panels;
    FakeFileStore files;
    NativeFileDialogHelper dialogs{panels, files};
    FakeDesktopServices desktop;
    FakeClipboard clipboard;
    SoftwareUpdateCardModel model{SettingsPageContext{store, dialogs, desktop, clipboard}};
};

TEST_F(UpdateCardTest, BeforeAnyCheckOnlyTheVersionLineShows) {
    EXPECT_EQ(model.currentVersionLine(), "Current version: v1.4.0");
    EXPECT_EQ(model.lastCheckedLine(), std::nullopt);
    EXPECT_EQ(model.result(), std::nullopt);
    EXPECT_EQ(model.checkButtonTitle(), "Check for Updates");
    EXPECT_NE(SymbolCatalog::find(SoftwareUpdateCardModel::checkSymbol), nullptr);
}

TEST_F(UpdateCardTest, CheckingDisablesTheButtonAndAFailureKeepsTheEarlierResult) {
    h.updates.resultTemplate.latestVersion = "1.5.0";
    h.updates.resultTemplate.downloadURL = "https://example.com/Wayrune-1.5.0.tar.gz";
    h.updates.resultTemplate.minimumSystemVersion = "";
    h.updates.resultTemplate.sha256 = checksum;
    model.checkForUpdates();
    h.loop.runUntilIdle();
    auto result = model.result();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isUpdateAvailable);
    EXPECT_EQ(result->headline, "Update available: v1.5.0");
    EXPECT_EQ(result->requirement, "Requires system version +");
    EXPECT_EQ(result->downloadTitle, "Download");
    EXPECT_EQ(result->sha256, checksum);
    ASSERT_TRUE(model.lastCheckedLine().has_value());

    h.updates.checkReply.hold();
    model.checkForUpdates();
    h.loop.runUntilIdle();
    EXPECT_TRUE(model.isChecking());
    EXPECT_FALSE(model.isCheckEnabled());
    EXPECT_EQ(model.checkButtonTitle(), "Checking…");
    h.updates.checkReply.hold(false);
    h.updates.checkReply.failNext(WayruneError::network("offline"));
    h.loop.runUntilIdle();
    EXPECT_TRUE(model.isCheckEnabled());
    EXPECT_EQ(model.result()->headline, "Update available: v1.5.0");
}

TEST_F(UpdateCardTest, UpToDateNamesTheFeedsVersionAndLinksOpenInTheBrowser) {
    UpdateCheckResult result;
    result.currentVersion = "2.0.0";
    result.latestVersion = "1.9.0";
    result.releaseNotesURL = "https://example.com/notes";
    store.applyBackgroundUpdateResult(result);
    auto content = model.result();
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->headline, "You're up to date (v1.9.0)");
    EXPECT_EQ(content->notesTitle, "Changelog");
    EXPECT_EQ(content->downloadTitle, std::nullopt);
    EXPECT_EQ(content->sha256, std::nullopt);

    model.openReleaseNotes();
    model.openDownload();  // there is none
    EXPECT_EQ(desktop.openedURLs, std::vector<std::string>{model.releaseNotesAddress()});
    EXPECT_EQ(desktop.openedURLs.front(), "https://example.com/notes");
}

TEST_F(UpdateCardTest, CopyPutsTheWholeChecksumOnTheClipboardWithABanner) {
    UpdateCheckResult result;
    result.latestVersion = "1.5.0";
    result.isUpdateAvailable = true;
    result.sha256 = checksum;
    store.applyBackgroundUpdateResult(result);
    clipboard.text = "something else";
    model.copyChecksum();
    EXPECT_EQ(clipboard.text, checksum);
    ASSERT_TRUE(store.banner->has_value());
    EXPECT_EQ((*store.banner)->message, "Copied SHA-256 checksum");
}

}  // namespace
}  // namespace wayrune
