#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUITests/Rules/RulesPageFixture.hpp"
#include "Support/Core/HeldWorkerExecutor.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune::test {
namespace {

using ::testing::ElementsAre;

class RulesPageModelTest : public ::testing::Test, protected RulesPageFixture {
protected:
    RulesPageModelTest() {
        std::vector<MemoryRule> rules{
            makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, "/Users/me/Code"),
            makeRule(2, ContextKey::group("Ops", "org.telegram.desktop"), PanelActionType::save,
                     "/Users/me/Downloads", /*pinned=*/true),
            makeRule(3, ContextKey::app("org.gimp.GIMP", AppCategory::creative),
                     PanelActionType::unknown, "/Users/me/Pictures", true, "holiday shots"),
        };
        // The store reloads its rules after every change; the memory store still has them.
        harness.memory.allRulesReply.returns(rules);
        store().rules = std::move(rules);
    }
    // The rule made with number `index` + 1, wherever the store's order puts it.
    const MemoryRule& rule(std::size_t index) {
        const Uuid id = SequentialUuidGenerator::uuidNumber(index + 1);
        for (const MemoryRule& candidate : store().rules.get()) {
            if (candidate.id == id) {
                return candidate;
            }
        }
        throw std::logic_error("no such rule");
    }
};

TEST_F(RulesPageModelTest, ListsTheStoreRulesThatTheSearchAndFilterKeep) {
    page->setSearchQuery("  \n ");
    EXPECT_THAT(listedValues(), ElementsAre("github.com", "Ops", "org.gimp.GIMP"));
    EXPECT_TRUE(page->showsClearButton());
    page->setSearchQuery("GITHUB");
    EXPECT_THAT(listedValues(), ElementsAre("github.com"));
    page->setSearchQuery("holiday");
    EXPECT_THAT(listedValues(), ElementsAre("org.gimp.GIMP"));
    page->clearSearch();
    EXPECT_FALSE(page->showsClearButton());
    page->setFilter(RuleFilter::pinned);
    EXPECT_THAT(listedValues(), ElementsAre("Ops", "org.gimp.GIMP"));
    page->setFilter(RuleFilter::open);
    EXPECT_THAT(listedValues(), ElementsAre("github.com"));

    // A refresh of the store's rules is listed at once.
    store().rules = std::vector<MemoryRule>{rule(1)};
    EXPECT_TRUE(listedValues().empty());
    page->setFilter(RuleFilter::all);
    EXPECT_THAT(listedValues(), ElementsAre("Ops"));
}

// Sorting and indexing a reloaded list of a million rules holds a thread for longer than a
// frame; the store does it on its worker, and the page searches with the store's index.
class RulesReloadTest : public ::testing::Test {
protected:
    HeldWorkerExecutor worker;
    RulesPageFixture fixture{false, &worker};
    SettingsStore& store = fixture.store();
    RulesPageModel& page = *fixture.page;
};

TEST_F(RulesReloadTest, TheWorkerSortsAndIndexesAReloadWhileThePageKeepsAnswering) {
    store.rules = {
        makeRule(9, ContextKey::domain("old.example"), PanelActionType::open, "/Users/me/Code")};
    fixture.harness.memory.allRulesReply.returns(
        {makeRule(1, ContextKey::domain("github.com"), PanelActionType::open, "/Users/me/Code"),
         makeRule(2, ContextKey::group("Ops", "org.telegram.desktop"), PanelActionType::save,
                  "/Users/me/Downloads", /*pinned=*/true)});
    auto reload = spawn(fixture.harness.loop, store.refreshRules());
    fixture.run();

    // The main thread waits for nothing meanwhile: the page lists and searches the old list.
    ASSERT_EQ(worker.pendingCount(), 1U);
    page.setSearchQuery("OLD");
    EXPECT_THAT(fixture.listedValues(), ElementsAre("old.example"));

    worker.runOldest();
    fixture.run();
    page.clearSearch();
    EXPECT_THAT(fixture.listedValues(), ElementsAre("Ops", "github.com"));  // pinned first
    ASSERT_NE(store.rulesSearchIndex(), nullptr);
    EXPECT_EQ(&page.searchIndex(), store.rulesSearchIndex().get());
    page.setSearchQuery("group · ops");
    EXPECT_THAT(fixture.listedValues(), ElementsAre("Ops"));
    // The replaced list and the page's index of it are freed there too.
    EXPECT_EQ(worker.pendingCount(), 2U);
    worker.runAll();
    fixture.run();
    EXPECT_TRUE(reload.isDone());
}

TEST_F(RulesReloadTest, TheStoresIndexServesOnlyTheListAndLanguageItWasBuiltFor) {
    fixture.harness.memory.allRulesReply.returns({makeRule(
        2, ContextKey::group("Ops", "org.telegram.desktop"), PanelActionType::save, "/x")});
    auto reload = spawn(fixture.harness.loop, store.refreshRules());
    fixture.run();
    worker.runAll();
    fixture.run();
    ASSERT_TRUE(reload.isDone());

    // In another language the group's label is other words: the page indexes anew.
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    page.setSearchQuery("群聊");
    EXPECT_THAT(fixture.listedValues(), ElementsAre("Ops"));
    EXPECT_NE(&page.searchIndex(), store.rulesSearchIndex().get());
    WayruneL10n::shared().setLanguage(AppLanguage::english);

    // A list assigned by other means leaves no index of the old one behind.
    store.rules = {makeRule(3, ContextKey::domain("docs.example"), PanelActionType::open, "/y")};
    EXPECT_EQ(store.rulesSearchIndex(), nullptr);
    page.setSearchQuery("docs");
    EXPECT_THAT(fixture.listedValues(), ElementsAre("docs.example"));
}

TEST_F(RulesReloadTest, AnOlderReloadPreparedLastNeverReplacesANewerOne) {
    fixture.harness.memory.allRulesReply.hold();
    auto first = spawn(fixture.harness.loop, store.refreshRules());
    auto second = spawn(fixture.harness.loop, store.refreshRules());
    fixture.run();
    fixture.harness.memory.allRulesReply.resolveNext(
        {makeRule(1, ContextKey::domain("older.example"), PanelActionType::open, "/a")});
    fixture.run();
    fixture.harness.memory.allRulesReply.resolveNext(
        {makeRule(2, ContextKey::domain("newer.example"), PanelActionType::open, "/b")});
    fixture.run();
    ASSERT_EQ(worker.pendingCount(), 2U);

    worker.runNewest();
    fixture.run();
    worker.runAll();
    fixture.run();
    EXPECT_THAT(fixture.listedValues(), ElementsAre("newer.example"));
    EXPECT_TRUE(first.isDone() && second.isDone());
}

TEST_F(RulesReloadTest, ALongListIsSearchedOnTheWorkerShowingThePreviousResultMeanwhile) {
    std::vector<MemoryRule> many;
    for (std::size_t i = 0; i < RulesPageModel::searchOnWorkerFrom; ++i) {
        many.push_back(makeRule(i + 1, ContextKey::domain("site" + std::to_string(i) + ".example"),
                                i % 2 == 0 ? PanelActionType::open : PanelActionType::save, "/x"));
    }
    store.rules = std::move(many);
    // A new list is listed on the spot.
    EXPECT_EQ(page.filteredRuleIndices().size(), RulesPageModel::searchOnWorkerFrom);
    EXPECT_EQ(worker.pendingCount(), 0U);
    int redraws = 0;
    auto counting = page.changed.subscribe([&] { ++redraws; });

    page.setSearchQuery("SITE7.example");
    EXPECT_EQ(page.filteredRuleIndices().size(), RulesPageModel::searchOnWorkerFrom)
        << "the previous result while the worker searches";
    EXPECT_TRUE(page.isSearching());
    fixture.run();
    page.setSearchQuery("site8.example");  // typed on before that search ended
    page.setFilter(RuleFilter::open);
    EXPECT_EQ(page.filteredRuleIndices().size(), RulesPageModel::searchOnWorkerFrom);
    ASSERT_EQ(worker.pendingCount(), 1U) << "one search at a time";
    redraws = 0;

    worker.runOldest();
    fixture.run();
    EXPECT_EQ(redraws, 0) << "the answer to an older text is never shown";
    ASSERT_EQ(worker.pendingCount(), 1U) << "the newest text is searched next";
    worker.runOldest();
    fixture.run();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(page.isSearching());
    EXPECT_THAT(fixture.listedValues(), ElementsAre("site8.example"));

    // A page closed while its search runs is left alone when the search ends.
    page.setSearchQuery("site9");
    page.filteredRuleIndices();
    fixture.run();
    ASSERT_EQ(worker.pendingCount(), 1U);
    counting = {};
    fixture.page.reset();
    worker.runAll();
    fixture.run();
}

TEST_F(RulesPageModelTest, TellsAnEmptyStoreFromASearchThatMatchesNothing) {
    EXPECT_EQ(page->emptyState(), std::nullopt);
    page->setSearchQuery("nothing like this");
    ASSERT_TRUE(page->emptyState());
    EXPECT_EQ(page->emptyState()->title, "No Matching Rules");
    EXPECT_EQ(page->emptyState()->symbolName, "magnifyingglass");
    store().rules = std::vector<MemoryRule>{};
    EXPECT_EQ(page->emptyState()->title, "No Path Rules Yet");
    page->clearSearch();
    EXPECT_EQ(page->emptyState()->symbolName, "folder.badge.questionmark");
}

TEST_F(RulesPageModelTest, KeepsAHiddenSelectionAndShowsItsInspectorWhenItMatchesAgain) {
    page->select(rule(1));
    ASSERT_TRUE(page->inspector());
    EXPECT_EQ(page->inspector()->storageKey, "contact|org.telegram.desktop#group|Ops");
    page->setSearchQuery("github");
    EXPECT_FALSE(page->selectedRule());
    EXPECT_FALSE(page->inspector());
    EXPECT_EQ(store().selectedRuleID.get(), rule(1).id);
    page->clearSearch();
    ASSERT_TRUE(page->selectedRule());
    EXPECT_EQ(page->selectedRule()->id, rule(1).id);
}

TEST_F(RulesPageModelTest, ClearsTheSelectionOfADeletedRuleBeforeTheStoreDeletesIt) {
    harness.memory.deleteRuleReply.hold();
    page->select(rule(0));
    page->perform(RuleRowAction::remove, rule(1));
    EXPECT_EQ(store().selectedRuleID.get(), rule(0).id);

    const Uuid selected = rule(0).id;
    page->perform(RuleRowAction::remove, rule(0));
    EXPECT_EQ(store().selectedRuleID.get(), std::nullopt);
    run();
    EXPECT_THAT(harness.memory.deletedRuleIDs, ElementsAre(rule(1).id, selected));
}

TEST_F(RulesPageModelTest, PromotesWithTheTextAsTypedAfterClosingTheSheet) {
    page->perform(RuleRowAction::promote, rule(0));
    ASSERT_TRUE(page->promotingRule());
    EXPECT_EQ(page->prefixInput(), "github.com/");
    ASSERT_TRUE(page->promotionSheet());
    EXPECT_THAT(page->promotionSheet()->explanation, ::testing::HasSubstr("“github.com”"));
    page->cancelPromotion();
    run();
    EXPECT_FALSE(page->promotingRule());
    EXPECT_TRUE(harness.memory.promoteCalls.empty());

    // The prefilled text goes to the store as it is; the store turns it down.
    page->perform(RuleRowAction::promote, rule(0));
    page->confirmPromotion();
    run();
    EXPECT_TRUE(harness.memory.promoteCalls.empty());
    ASSERT_TRUE(store().banner.get());
    EXPECT_EQ(store().banner.get()->style, StatusBanner::Style::warning);

    harness.memory.promoteReply.hold();
    page->perform(RuleRowAction::promote, rule(0));
    page->setPrefixInput("github.com/wayrune/app");
    page->confirmPromotion();
    EXPECT_FALSE(page->promotingRule());
    run();
    ASSERT_EQ(harness.memory.promoteCalls.size(), 1u);
    EXPECT_EQ(harness.memory.promoteCalls[0].prefix, "github.com/wayrune/app");
    EXPECT_EQ(page->prefixInput(), "github.com/wayrune/app");
}

TEST_F(RulesPageModelTest, PinsFromRowAndInspectorAndRevealsOnlyAvailableFolders) {
    page->perform(RuleRowAction::togglePin, rule(0));
    page->perform(RuleInspectorAction::togglePin, rule(1));
    run();
    ASSERT_EQ(harness.memory.setPinnedCalls.size(), 2u);
    EXPECT_TRUE(harness.memory.setPinnedCalls[0].pinned);
    EXPECT_FALSE(harness.memory.setPinnedCalls[1].pinned);

    page->doubleClick(rule(2));  // /Users/me/Pictures does not exist
    page->doubleClick(rule(0));
    EXPECT_EQ(store().selectedRuleID.get(), rule(0).id);
    EXPECT_THAT(desktop.openedFolders, ElementsAre("/Users/me/Code"));
}

TEST_F(RulesPageModelTest, CopiesTheFullPathAndNamesItWithTheHomeAbbreviated) {
    page->select(rule(2));
    const auto inspector = page->inspector();
    ASSERT_TRUE(inspector);
    std::vector<RuleInspectorAction> actions;
    for (const auto& button : inspector->buttons) {
        actions.push_back(button.action);
    }
    EXPECT_THAT(actions,
                ElementsAre(RuleInspectorAction::copyPath, RuleInspectorAction::togglePin));
    EXPECT_EQ(inspector->buttons.back().label, "Unpin");

    page->perform(RuleInspectorAction::copyPath, rule(2));
    EXPECT_EQ(clipboard.text, "/Users/me/Pictures");
    ASSERT_TRUE(store().banner.get());
    EXPECT_EQ(store().banner.get()->message, "Copied path: ~/Pictures");
}

TEST_F(RulesPageModelTest, TitlesApplicationRulesByTheInstalledApplicationsName) {
    EXPECT_EQ(page->row(rule(2)).title, "org.gimp.GIMP");
    registry.installed["org.gimp.GIMP"] = {"GNU Image Manipulation Program", "gimp"};
    EXPECT_EQ(page->row(rule(2)).title, "GNU Image Manipulation Program");
    EXPECT_EQ(page->row(rule(1)).title, "Group · Ops");
}

TEST_F(RulesPageModelTest, KeepsTheImportStrategyBetweenOpeningsAndResetsOnlyWhenConfirmed) {
    page->openImportSheet();
    page->setSelectedImportStrategy(ImportStrategy::replaceAll);
    page->cancelImport();
    EXPECT_FALSE(page->showingImportSheet());
    page->openImportSheet();
    EXPECT_EQ(page->selectedImportStrategy(), ImportStrategy::replaceAll);

    page->requestReset();
    page->cancelReset();
    run();
    EXPECT_FALSE(page->showingResetConfirm());
    page->requestReset();
    page->confirmReset();
    run();
    EXPECT_FALSE(page->showingResetConfirm());
    EXPECT_EQ(std::count(harness.memory.calls.begin(), harness.memory.calls.end(), "resetAll"), 1);
}

class RulesBackupTest : public RulesPageModelTest {
protected:
    std::string bannerText() {
        return store().banner.get() ? store().banner.get()->message : std::string("<none>");
    }
};

TEST_F(RulesBackupTest, ProposesTheUTCDateAndNamesTheWrittenFile) {
    // 5 March 2026, 07:30 at UTC+8 is 4 March 23:30 UTC.
    harness.clock.setWallTime(1'772'667'000);
    panels.answers.push_back("/Users/me/Backups/mine.json");
    harness.run(RulesPageModel::handleExportJSON(context()));
    EXPECT_THAT(panels.defaultFilenames, ElementsAre("Wayrune-Rules-2026-03-04.json"));
    EXPECT_TRUE(files.files.contains("/Users/me/Backups/mine.json"));
    EXPECT_EQ(bannerText(), "Exported to mine.json");
}

TEST_F(RulesBackupTest, ShowsNothingWhenTheSavePanelIsCancelled) {
    harness.run(RulesPageModel::handleExportJSON(context()));
    EXPECT_EQ(panels.defaultFilenames.size(), 1u);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(bannerText(), "<none>");
}

TEST_F(RulesBackupTest, ReportsAFailedBuildWithoutAPanelAndAFailedWrite) {
    harness.memory.exportReply.thenThrows(WayruneError::storage("disk I/O error"));
    harness.run(RulesPageModel::handleExportJSON(context()));
    EXPECT_TRUE(panels.defaultFilenames.empty());
    EXPECT_THAT(bannerText(), ::testing::StartsWith("Export failed: "));
    EXPECT_THAT(bannerText(), ::testing::HasSubstr("disk I/O error"));

    panels.answers.push_back("/locked/out.json");
    files.unwritable["/locked/out.json"] = true;
    harness.run(RulesPageModel::handleExportJSON(context()));
    EXPECT_THAT(bannerText(), ::testing::StartsWith("Export failed: "));
    EXPECT_THAT(bannerText(), ::testing::HasSubstr("/locked/out.json"));
}

TEST_F(RulesBackupTest, ReportsAFileThatIsNoBackupAndLeavesTheRulesAlone) {
    panels.answers.push_back("/Users/me/notes.json");
    files.files["/Users/me/notes.json"] = "{\"hello\": 1}";
    harness.run(RulesPageModel::handleImportJSON(context(), ImportStrategy::replaceAll));
    EXPECT_THAT(bannerText(), ::testing::StartsWith("Import failed: "));
    EXPECT_TRUE(harness.memory.importCalls.empty());
    EXPECT_EQ(store().rules->size(), 3u);

    harness.run(RulesPageModel::handleImportJSON(context(), ImportStrategy::replaceAll));
    EXPECT_THAT(bannerText(), ::testing::StartsWith("Import failed: "));  // cancelled: unchanged
}

TEST_F(RulesBackupTest, ADamagedBackupQuotesOnlyAnExcerptOfItselfInTheBanner) {
    // The parser's message quotes the unfinished token: here a megabyte of it.
    panels.answers.push_back("/Users/me/damaged.json");
    files.files["/Users/me/damaged.json"] =
        R"({"schemaVersion":1,"appVersion":")" + std::string(1 << 20, 'x');
    harness.run(RulesPageModel::handleImportJSON(context(), ImportStrategy::replaceAll));
    EXPECT_THAT(bannerText(), ::testing::StartsWith("Import failed: Invalid input (backup is"));
    EXPECT_LE(bannerText().size(), SettingsStore::bannerMessageBytes + std::string("…").size());
}

TEST_F(RulesBackupTest, AnImportShowsItsCountAndCancelLeavesTheStoreAsItWas) {
    panels.answers.push_back("/Users/me/big.json");
    files.files["/Users/me/big.json"] = RuleExportBundle{}.toBackupJSON();
    harness.memory.importReply.hold();
    page->setSelectedImportStrategy(ImportStrategy::replaceAll);
    page->chooseImportFile();
    harness.loop.runUntilIdle();
    ASSERT_EQ(harness.memory.importCalls.size(), 1u);
    EXPECT_EQ(page->importProgressText(), "Importing… 0 records read");

    // The store reports from its own thread; the count reaches the page through the loop.
    const BackupImportProgress& progress = harness.memory.importCalls[0].progress;
    progress.report(12'345);
    harness.loop.runUntilIdle();
    EXPECT_EQ(page->importProgressText(), "Importing… 12,345 records read");

    page->stopImport();
    EXPECT_TRUE(progress.cancel.isCancelled());
    harness.memory.importReply.failNext(CancelledError());
    harness.loop.runUntilIdle();
    EXPECT_EQ(page->importProgressText(), std::nullopt);
    EXPECT_EQ(bannerText(), "Import cancelled; nothing was changed");
    EXPECT_EQ(store().rules->size(), 3u);
}

TEST_F(RulesBackupTest, RefusesAFileLargerThanAnyBackupBeforeReadingIt) {
    panels.answers.push_back("/Users/me/huge.json");
    files.files["/Users/me/huge.json"] = "[";
    files.reportedSizes["/Users/me/huge.json"] = 2ULL << 30;
    harness.run(RulesPageModel::handleImportJSON(context(), ImportStrategy::replaceAll));
    EXPECT_EQ(bannerText(),
              "Import failed: Invalid input (the file is larger than 512 MB, more "
              "than any backup holds)");
    EXPECT_TRUE(harness.memory.importCalls.empty());
}

TEST(RulesBackupSafeMode, ReplacesTheStoresRefusalWithTheImportFailure) {
    RulesPageFixture fixture(/*storageDegraded=*/true);
    fixture.panels.answers.push_back("/Users/me/backup.json");
    fixture.files.files["/Users/me/backup.json"] = RuleExportBundle{}.toBackupJSON();
    fixture.harness.run(
        RulesPageModel::handleImportJSON(fixture.context(), ImportStrategy::mergeKeepExisting));
    ASSERT_TRUE(fixture.store().banner.get());
    EXPECT_THAT(fixture.store().banner.get()->message, ::testing::StartsWith("Import failed: "));
    EXPECT_EQ(fixture.store().banner.get()->style, StatusBanner::Style::error);
    EXPECT_TRUE(fixture.harness.memory.importCalls.empty());

    // An export in safe mode is refused by the store: no panel opens.
    fixture.harness.run(RulesPageModel::handleExportJSON(fixture.context()));
    EXPECT_TRUE(fixture.panels.defaultFilenames.empty());
}

}  // namespace
}  // namespace wayrune::test
