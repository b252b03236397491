#include <gtest/gtest.h>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {
namespace {

using test::errorOf;

class RecentFoldersTest : public test::MemoryStoreTest {
protected:
    std::vector<std::string> recentPaths(std::int64_t limit) {
        std::vector<std::string> paths;
        for (const auto& candidate : store().recentFolders(limit))
            paths.push_back(candidate.path);
        return paths;
    }
    SQLiteRow recentRow(const std::string& path) {
        return store()
            .database()
            .query(
                "SELECT display_name, use_count, last_used_at FROM recent_folders WHERE "
                "folder_path = ?;",
                {SQLiteText{path}})
            .at(0);
    }
};

TEST_F(RecentFoldersTest, CountsRepeatedUsesAndKeepsTheLatestTime) {
    const auto path = folder("Work");
    store().recordRecentFolder(path, 100);
    store().recordRecentFolder(path, 300);
    store().recordRecentFolder(path, 200);  // older than the stored time
    EXPECT_EQ(count("recent_folders"), 1);
    EXPECT_EQ(recentRow(path),
              (SQLiteRow{{SQLiteText{"Work"}, SQLiteInteger{3}, SQLiteDouble{300}}}));
}

TEST_F(RecentFoldersTest, KeepsTheNewestTwoHundredAndDropsTheLeastUsedOfATie) {
    store().recordRecentFolder("/tie/used-twice", 1);
    store().recordRecentFolder("/tie/used-twice", 1);
    store().recordRecentFolder("/tie/used-once", 1);
    for (int i = 0; i < 199; ++i)
        store().recordRecentFolder("/f/" + std::to_string(i), 10 + i);
    EXPECT_EQ(count("recent_folders"), 200);
    const auto kept = store().database().query(
        "SELECT COUNT(*) FROM recent_folders WHERE folder_path = '/tie/used-once';");
    EXPECT_EQ(kept[0].int64(0), 0);
    store().recordRecentFolder("/f/new", 1000);
    EXPECT_EQ(count("recent_folders"), 200);
    EXPECT_EQ(
        store()
            .database()
            .query("SELECT COUNT(*) FROM recent_folders WHERE folder_path = '/tie/used-twice';")[0]
            .int64(0),
        0);
}

TEST_F(RecentFoldersTest, ListsOnlyUsableFoldersNewestFirst) {
    const auto gone = folder("Gone");
    const auto privateSub = folder("Private/Sub");
    store().recordRecentFolder(folder("Oldest"), 1);
    store().recordRecentFolder(folder("Older"), 2);
    store().recordRecentFolder(folder("Middle"), 3);
    store().recordRecentFolder(gone, 4);
    store().recordRecentFolder((dir / "Volumes/External/Photos").string(), 5);
    store().recordRecentFolder(privateSub, 6);
    store().recordRecentFolder(folder("Newest"), 7);
    std::filesystem::remove(gone);
    store().addBlacklistEntry(
        BlacklistEntry{uuids.next(), BlacklistEntry::Kind::folderPrefix, folder("Private"), "", 0});

    EXPECT_EQ(recentPaths(3),
              (std::vector<std::string>{folder("Newest"), folder("Middle"), folder("Older")}));
    EXPECT_EQ(recentPaths(20).size(), 4u);
    const auto candidates = store().recentFolders(1);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].displayName, "Newest");
    EXPECT_EQ(candidates[0].source, FolderCandidate::Source::recent);
    EXPECT_EQ(candidates[0].confidence, ConfidenceTier::low);
    EXPECT_TRUE(candidates[0].isAvailable);
    EXPECT_EQ(candidates[0].ruleID, std::nullopt);
}

TEST_F(RecentFoldersTest, ReadsPastFullPagesOfUnusableFolders) {
    // Nine vanished folders fill the first page of eight; the usable one is on the second.
    store().recordRecentFolder(folder("Kept"), 1);
    for (int i = 0; i < 9; ++i)
        store().recordRecentFolder("/nonexistent/" + std::to_string(i), 10 + i);
    EXPECT_EQ(recentPaths(3), std::vector<std::string>{folder("Kept")});
}

TEST_F(RecentFoldersTest, ZeroLimitNeedsNoDatabaseAndCancellationIsNoStoreError) {
    store().recordRecentFolder(folder("A"), 1);
    CancelSource source;
    source.cancel();
    EXPECT_THROW(store().recentFolders(3, source.token()), CancelledError);

    store().database().execute("DROP TABLE recent_folders;");
    EXPECT_TRUE(store().recentFolders(0).empty());
    EXPECT_THROW(store().recentFolders(3), WayruneError);
}

class FavoritesTest : public test::MemoryStoreTest {};

TEST_F(FavoritesTest, NormalisesAndReplacesByPath) {
    const auto path = folder("Projects");
    store().addFavorite(FavoriteFolder{uuids.next(), " " + path + "/ ", " \n", 5, 10});
    auto favorites = store().favorites();
    ASSERT_EQ(favorites.size(), 1u);
    EXPECT_EQ(favorites[0].path, path);
    EXPECT_EQ(favorites[0].displayName, "Projects");

    const FavoriteFolder second{uuids.next(), path, "  Mine ", 1, 20};
    store().addFavorite(second);
    favorites = store().favorites();
    ASSERT_EQ(favorites.size(), 1u);
    EXPECT_EQ(favorites[0], (FavoriteFolder{second.id, path, "Mine", 1, 20}));

    EXPECT_EQ(errorOf([&] {
                  store().addFavorite(FavoriteFolder{uuids.next(), "rel", "x", 0, 0});
              }).message(),
              "FavoriteFolder.path must be an absolute path: 'rel'");
    store().removeFavorite(second.id);
    store().removeFavorite(second.id);  // already gone: no error
    EXPECT_TRUE(store().favorites().empty());
}

TEST_F(FavoritesTest, ListsBySortOrderThenCreationTime) {
    const FavoriteFolder late{uuids.next(), folder("Late"), "Late", 1, 30};
    const FavoriteFolder early{uuids.next(), folder("Early"), "Early", 1, 10};
    const FavoriteFolder first{uuids.next(), folder("First"), "First", -4, 50};
    for (const auto& favorite : {late, early, first})
        store().addFavorite(favorite);
    EXPECT_EQ(store().favorites(), (std::vector<FavoriteFolder>{first, early, late}));
}

class BlacklistStoreTest : public test::MemoryStoreTest {};

TEST_F(BlacklistStoreTest, AnEqualEntryUnderANewIdentifierReplacesTheOldOne) {
    const BlacklistEntry first{uuids.next(), BlacklistEntry::Kind::app, "com.example.editor", "",
                               1};
    const BlacklistEntry second{uuids.next(), BlacklistEntry::Kind::app, "com.example.editor", "",
                                2};
    const BlacklistEntry other{uuids.next(), BlacklistEntry::Kind::app, "com.example.other", "", 1};
    store().addBlacklistEntry(first);
    store().addBlacklistEntry(other);
    store().addBlacklistEntry(second);
    EXPECT_EQ(store().blacklist(), (std::vector<BlacklistEntry>{second, other}));
    store().removeBlacklistEntry(second.id);
    store().removeBlacklistEntry(second.id);
    EXPECT_EQ(store().blacklist(), std::vector<BlacklistEntry>{other});
}

TEST_F(BlacklistStoreTest, AnUnknownStoredKindFailsEveryReaderOfTheBlacklist) {
    store().database().execute(
        "INSERT INTO blacklist (id, kind, value, created_at) VALUES "
        "('00000000-0000-4000-8000-0000000000AA', 'planet', 'x', 0);");
    store().recordRecentFolder(folder("A"), 1);
    const std::string message = "Unknown BlacklistEntry.Kind in DB: planet";
    EXPECT_EQ(errorOf([&] { store().blacklist(); }).message(), message);
    EXPECT_EQ(errorOf([&] { store().recentFolders(3); }).message(), message);
    EXPECT_EQ(errorOf([&] {
                  store().recordSelection(appSnapshot("com.app"), PanelActionType::save,
                                          folder("A"));
              }).message(),
              message);
    EXPECT_EQ(errorOf([&] { store().isBlacklisted(appSnapshot("com.app")); }).message(), message);
}

TEST_F(BlacklistStoreTest, ResetEmptiesTheDataButKeepsTheSchemaRecord) {
    store().upsertRule(rule(domainKey("example.com"), PanelActionType::open, folder("A")));
    store().recordRecentFolder(folder("A"), 1);
    store().addFavorite(FavoriteFolder{uuids.next(), folder("A"), "A", 0, 0});
    store().addBlacklistEntry(BlacklistEntry{uuids.next(), BlacklistEntry::Kind::app, "x", "", 0});
    store().resetAll();
    for (const char* table : {"memory_rules", "recent_folders", "favorites", "blacklist"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
    EXPECT_EQ(count("schema_migrations"), 1);
}

}  // namespace
}  // namespace wayrune
