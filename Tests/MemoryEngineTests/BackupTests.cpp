#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"

namespace wayrune {
namespace {

using test::errorOf;
using enum PanelActionType;
using enum ImportStrategy;

class BackupTest : public test::MemoryStoreTest {
protected:
    RuleExportBundle bundle(std::vector<MemoryRule> rules,
                            std::vector<FavoriteFolder> favorites = {},
                            std::vector<BlacklistEntry> blacklist = {}) {
        RuleExportBundle result;
        result.schemaVersion = 1;
        result.exportedAt = clock.now();
        result.appVersion = "1.0";
        result.rules = std::move(rules);
        result.favorites = std::move(favorites);
        result.blacklist = std::move(blacklist);
        return result;
    }
    FavoriteFolder favorite(const std::string& path) {
        return FavoriteFolder{uuids.next(), path, "Fav", 0, clock.now()};
    }
    BlacklistEntry appEntry(const std::string& bundleID) {
        return BlacklistEntry{uuids.next(), BlacklistEntry::Kind::app, bundleID, "", clock.now()};
    }
    static ImportSummary summary(std::int64_t added, std::int64_t updated, std::int64_t skipped,
                                 std::int64_t favorites = 0, std::int64_t blacklist = 0) {
        ImportSummary result;
        result.rulesAdded = added;
        result.rulesUpdated = updated;
        result.rulesSkipped = skipped;
        result.favoritesAdded = favorites;
        result.blacklistAdded = blacklist;
        return result;
    }
};

TEST_F(BackupTest, ExportsEverythingButRecentFoldersInListOrder) {
    auto older = rule(domainKey("a.com"), open, folder("A"));
    clock.advance(1);
    auto pinned = rule(domainKey("b.com"), save, folder("B"));
    pinned.isPinned = true;
    store().insertRuleRow(older);
    store().insertRuleRow(pinned);
    const auto fav = favorite(folder("F"));
    store().addFavorite(fav);
    const auto entry = appEntry("com.app");
    store().addBlacklistEntry(entry);
    store().recordRecentFolder(folder("R"), 1);
    clock.advance(5);

    const auto exported = store().exportBundle("2.3.4");
    EXPECT_EQ(exported.schemaVersion, 1);
    EXPECT_EQ(exported.exportedAt, clock.now());
    EXPECT_EQ(exported.appVersion, "2.3.4");
    EXPECT_EQ(exported.rules, (std::vector<MemoryRule>{pinned, older}));
    EXPECT_EQ(exported.favorites, std::vector<FavoriteFolder>{fav});
    EXPECT_EQ(exported.blacklist, std::vector<BlacklistEntry>{entry});

    // Importing one's own export while keeping what exists changes nothing.
    EXPECT_EQ(store().importBundle(exported, mergeKeepExisting), summary(0, 0, 2));
    EXPECT_EQ(store().exportBundle("2.3.4"), exported);
}

TEST_F(BackupTest, AnEmptyBundleReplacingAllEmptiesTheStore) {
    const auto empty = store().exportBundle("1.0");
    EXPECT_TRUE(empty.rules.empty() && empty.favorites.empty() && empty.blacklist.empty());
    store().recordSelection(browserSnapshot("example.com"), save, folder("A"));
    store().addFavorite(favorite(folder("F")));
    EXPECT_EQ(store().importBundle(empty, replaceAll), summary(0, 0, 0));
    for (const char* table : {"memory_rules", "recent_folders", "favorites", "blacklist"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
}

TEST_F(BackupTest, RefusesBeforeWritingAnything) {
    store().insertRuleRow(rule(domainKey("kept.com"), open, folder("Kept")));
    auto newer = bundle({});
    newer.schemaVersion = 2;
    const auto versionError = errorOf([&] { store().importBundle(newer, replaceAll); });
    EXPECT_EQ(versionError.kind(), WayruneError::Kind::unsupported);
    EXPECT_EQ(versionError.message(), "Unsupported export bundle schema version: 2");

    const auto invalid = bundle({rule(domainKey("a.com"), open, folder("A")),
                                 rule(domainKey("b.com"), open, "relative/folder")},
                                {favorite(folder("F"))});
    const auto recordError = errorOf([&] { store().importBundle(invalid, replaceAll); });
    EXPECT_EQ(recordError.kind(), WayruneError::Kind::invalidInput);
    EXPECT_EQ(recordError.message(),
              "MemoryRule.folderPath must be an absolute path: 'relative/folder'");
    const auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].contextKey, domainKey("kept.com"));
    EXPECT_EQ(count("favorites"), 0);
}

TEST_F(BackupTest, ARuleWithAStoredKeyIsSkippedOrReplacedByStrategy) {
    const auto stored = rule(domainKey("example.com"), save, folder("Stored"));
    store().insertRuleRow(stored);
    const auto incoming = rule(domainKey("example.com"), save, folder("Incoming"));

    EXPECT_EQ(store().importBundle(bundle({incoming}), mergeKeepExisting), summary(0, 0, 1));
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{stored});

    EXPECT_EQ(store().importBundle(bundle({incoming}), mergePreferImported), summary(0, 1, 0));
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{incoming});
}

TEST_F(BackupTest, TheSameRuleTwiceCountsOnceAddedAndOnceByStrategy) {
    const auto twice = rule(domainKey("example.com"), save, folder("A"));
    EXPECT_EQ(store().importBundle(bundle({twice, twice}), replaceAll), summary(1, 1, 0));
    store().resetAll();
    EXPECT_EQ(store().importBundle(bundle({twice, twice}), mergeKeepExisting), summary(1, 0, 1));
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{twice});
}

TEST_F(BackupTest, ImportedRecordsKeepTheirFieldsAfterNormalisation) {
    auto imported = rule({AppCategory::other, ContextSourceType::domain, "", "WWW.Example.com"},
                         open, folder("A") + "/");
    imported.isPinned = true;
    imported.hitCount = 77;
    imported.createdAt = 12;
    imported.lastUsedAt = 34;
    imported.note = "from backup";
    EXPECT_EQ(store().importBundle(bundle({imported}), mergeKeepExisting), summary(1, 0, 0));
    auto expected = imported;
    expected.contextKey = domainKey("example.com");
    expected.folderPath = folder("A");
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{expected});
}

TEST_F(BackupTest, ExistingFavouritesAndEntriesAreKeptOrOverwrittenButNeverCounted) {
    const auto path = folder("F");
    const auto storedFavorite = favorite(path);
    const auto storedEntry = appEntry("com.app");
    store().addFavorite(storedFavorite);
    store().addBlacklistEntry(storedEntry);
    const auto otherFavorite = favorite(path);  // same path, new identifier
    const auto otherEntry = appEntry("com.app");
    const auto newEntry = appEntry("com.new");
    const auto incoming = bundle({}, {otherFavorite}, {otherEntry, newEntry});

    EXPECT_EQ(store().importBundle(incoming, mergeKeepExisting), summary(0, 0, 0, 0, 1));
    EXPECT_EQ(store().favorites(), std::vector<FavoriteFolder>{storedFavorite});
    EXPECT_EQ(store().importBundle(incoming, mergePreferImported), summary(0, 0, 0, 0, 0));
    EXPECT_EQ(store().favorites(), std::vector<FavoriteFolder>{otherFavorite});
    EXPECT_EQ(count("blacklist"), 2);
    EXPECT_EQ(
        store().database().query("SELECT id FROM blacklist WHERE value = 'com.app';")[0].string(0),
        otherEntry.id.text());
}

TEST_F(BackupTest, AFieldLongerThanTheStoreKeepsRefusesTheWholeImport) {
    store().insertRuleRow(rule(domainKey("kept.com"), open, folder("Kept")));
    const std::string longText(5000, 'n');
    auto longNote = rule(domainKey("a.com"), open, folder("A"));
    longNote.note = longText;
    auto longTitle = rule({AppCategory::other, ContextSourceType::windowTitle, "org.app", longText},
                          open, folder("A"));
    auto longFavorite = favorite(folder("F"));
    longFavorite.displayName = longText;
    auto longEntry = appEntry(longText);
    const std::pair<RuleExportBundle, std::string> cases[] = {
        {bundle({longNote}), "MemoryRule.note"},
        {bundle({longTitle}), "ContextKey.value"},
        {bundle({rule(domainKey("a.com"), open, "/" + longText)}), "MemoryRule.folderPath"},
        {bundle({}, {longFavorite}), "FavoriteFolder.displayName"},
        {bundle({}, {}, {longEntry}), "BlacklistEntry.value"},
    };
    for (const auto& [incoming, field] : cases) {
        const auto error = errorOf([&] { store().importBundle(incoming, replaceAll); });
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput) << field;
        EXPECT_THAT(error.message(), ::testing::StartsWith(field + " is longer than")) << field;
    }
    EXPECT_EQ(store().allRules().size(), 1u);
    EXPECT_EQ(count("favorites") + count("blacklist"), 0);
}

TEST_F(BackupTest, AFailureDuringTheImportRollsBackTheReplacement) {
    store().insertRuleRow(rule(domainKey("kept.com"), open, folder("Kept")));
    store().database().execute("DROP TABLE favorites;");
    EXPECT_THROW(store().importBundle(bundle({rule(domainKey("new.com"), open, folder("N"))},
                                             {favorite(folder("F"))}),
                                      replaceAll),
                 WayruneError);
    const auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].contextKey, domainKey("kept.com"));
}

// ---- The streamed import ----

class StreamedBackupTest : public BackupTest {
protected:
    ImportSummary importText(const std::string& text, ImportStrategy strategy,
                             BackupImportProgress progress = {}) {
        std::istringstream input(text);
        return store().importBackup(input, strategy, progress);
    }
    std::vector<MemoryRule> storedRules() { return store().allRules(); }
};

TEST_F(StreamedBackupTest, ImportsWhatTheWholeBundleImportWouldAndReportsTheCount) {
    store().insertRuleRow(rule(domainKey("example.com"), save, folder("Stored")));
    const auto incoming = bundle({rule(domainKey("example.com"), save, folder("Incoming")),
                                  rule(domainKey("new.com"), open, folder("New"))},
                                 {favorite(folder("F"))}, {appEntry("com.app")});
    std::vector<std::int64_t> reports;
    BackupImportProgress progress;
    progress.interval = 2;
    progress.report = [&](std::int64_t count) { reports.push_back(count); };
    EXPECT_EQ(importText(incoming.toBackupJSON(), mergePreferImported, progress),
              summary(1, 1, 0, 1, 1));
    EXPECT_EQ(reports, (std::vector<std::int64_t>{2, 4}));
    // The backup's dates are whole seconds, as the document writes them.
    EXPECT_EQ(storedRules().size(), 2u);
    EXPECT_EQ(store().favorites().size(), 1u);
}

TEST_F(StreamedBackupTest, LeavesTheStoreAsItWasOnCancelTooLargeABackupOrALateFailure) {
    const auto kept = rule(domainKey("kept.com"), open, folder("Kept"));
    store().insertRuleRow(kept);
    std::vector<MemoryRule> many;
    for (int i = 0; i < 10; ++i) {
        many.push_back(rule(domainKey("site" + std::to_string(i) + ".com"), open, folder("S")));
    }
    const std::string backup = bundle(many).toBackupJSON();

    CancelSource cancel;
    BackupImportProgress cancelled;
    cancelled.interval = 3;
    cancelled.cancel = cancel.token();
    cancelled.report = [&](std::int64_t) { cancel.cancel(); };
    EXPECT_THROW(importText(backup, replaceAll, cancelled), CancelledError);

    BackupImportProgress small;
    small.maxBytes = backup.size() / 2;
    const auto tooLarge = errorOf([&] { importText(backup, replaceAll, small); });
    EXPECT_EQ(tooLarge.kind(), WayruneError::Kind::invalidInput);
    EXPECT_THAT(tooLarge.message(), ::testing::HasSubstr("larger than"));

    // The version comes last in the sorted document: the rules before it are undone.
    auto newer = bundle(many);
    newer.schemaVersion = 2;
    EXPECT_EQ(errorOf([&] { importText(newer.toBackupJSON(), replaceAll); }).kind(),
              WayruneError::Kind::unsupported);
    const auto lateBad =
        bundle({rule(domainKey("a.com"), open, folder("A")), rule(domainKey("b.com"), open, "x")});
    const auto bad = errorOf([&] { importText(lateBad.toBackupJSON(), replaceAll); });
    EXPECT_EQ(bad.message(),
              "RuleExportBundle \"rules\"[1]: MemoryRule.folderPath must be an "
              "absolute path: 'x'");

    EXPECT_EQ(storedRules(), std::vector<MemoryRule>{kept});
}

TEST_F(StreamedBackupTest, ADamagedDocumentGivesAShortMessage) {
    const std::string damaged = R"({"schemaVersion":1,"appVersion":")" + std::string(1 << 20, 'x');
    const auto error = errorOf([&] { importText(damaged, mergeKeepExisting); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
    EXPECT_THAT(error.message(), ::testing::StartsWith("backup is not JSON: "));
    EXPECT_LT(error.message().size(), 400u);
}

}  // namespace
}  // namespace wayrune
