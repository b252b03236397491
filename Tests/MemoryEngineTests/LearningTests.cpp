#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <limits>

#include "MemoryEngineTests/MemoryStoreFixture.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {
namespace {

using test::errorOf;
using enum PanelActionType;

class LearningTest : public test::MemoryStoreTest {
protected:
    std::vector<std::string> recentPaths() {
        std::vector<std::string> paths;
        for (const auto& row : store().database().query(
                 "SELECT folder_path FROM recent_folders ORDER BY last_used_at DESC;")) {
            paths.push_back(row.string(0));
        }
        return paths;
    }
};

TEST_F(LearningTest, ANewContextGetsARuleThatEachConfirmationStrengthens) {
    const auto snapshot = browserSnapshot("example.com");
    const auto reports = folder("Reports");
    const auto created = store().recordSelection(snapshot, save, reports + "/");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->contextKey, domainKey("example.com"));
    EXPECT_EQ(created->action, save);
    EXPECT_EQ(created->folderPath, reports);
    EXPECT_EQ(created->hitCount, 1);
    EXPECT_FALSE(created->isPinned);
    EXPECT_EQ(created->createdAt, clock.now());
    EXPECT_EQ(recentPaths(), std::vector<std::string>{reports});

    clock.advance(60);
    const auto again = store().recordSelection(snapshot, save, reports);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, created->id);
    EXPECT_EQ(again->hitCount, 2);
    EXPECT_EQ(again->lastUsedAt, created->createdAt + 60);
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{*again});

    // Another folder re-points the unpinned rule and keeps its identity.
    const auto moved = store().recordSelection(snapshot, save, folder("Elsewhere"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, created->id);
    EXPECT_EQ(moved->folderPath, folder("Elsewhere"));
    EXPECT_EQ(moved->hitCount, 3);
}

TEST_F(LearningTest, APinnedRuleKeepsItsFolderButTheChoiceBecomesRecent) {
    const auto snapshot = browserSnapshot("example.com");
    store().pinFolder(folder("Pinned"), domainKey("example.com"), save);
    EXPECT_EQ(store().recordSelection(snapshot, save, folder("Other")), std::nullopt);
    auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].folderPath, folder("Pinned"));
    EXPECT_EQ(rules[0].hitCount, 1);
    EXPECT_EQ(recentPaths(), std::vector<std::string>{folder("Other")});

    const auto same = store().recordSelection(snapshot, save, folder("Pinned"));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->isPinned);
    EXPECT_EQ(same->hitCount, 2);
}

TEST_F(LearningTest, ARuleOnADisconnectedVolumeOrAVanishedSubfolderKeepsItsFolder) {
    const auto snapshot = appSnapshot("com.adobe.Photoshop");
    const std::string external = (dir / "Volumes/External/Photos").string();
    auto onVolume =
        rule({AppCategory::creative, ContextSourceType::appOnly, "com.adobe.Photoshop", ""}, save,
             external);
    store().insertRuleRow(onVolume);
    EXPECT_EQ(store().recordSelection(snapshot, save, folder("Pictures")), std::nullopt);
    EXPECT_EQ(store().fetchRule(onVolume.id).value().folderPath, external);
    EXPECT_EQ(recentPaths(), std::vector<std::string>{folder("Pictures")});

    // A folder that vanished below the one chosen now (the dialog fell back to its parent).
    store().deleteRule(onVolume.id);
    const auto parent = folder("Projects");
    auto vanished = rule(onVolume.contextKey, save, parent + "/Deleted");
    store().insertRuleRow(vanished);
    EXPECT_EQ(store().recordSelection(snapshot, save, parent), std::nullopt);
    EXPECT_EQ(store().fetchRule(vanished.id).value().folderPath, parent + "/Deleted");
    // A vanished folder elsewhere is replaced.
    EXPECT_TRUE(store().recordSelection(snapshot, save, folder("Unrelated")));
}

TEST_F(LearningTest, APathPrefixOfTheOtherSideCollectsTheLearning) {
    const auto prefix = rule(prefixKey("example.com/reports"), open, folder("Reports"));
    store().insertRuleRow(prefix);
    const auto snapshot = browserSnapshot("example.com", "https://example.com/reports/2024/q1");
    const auto learned = store().recordSelection(snapshot, save, folder("Q1"));
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->contextKey, prefixKey("example.com/reports"));
    EXPECT_EQ(learned->action, save);
    EXPECT_EQ(store().allRules().size(), 2u);
}

TEST_F(LearningTest, ContextsAndFoldersThatMustNotBeLearnedChangeNothing) {
    auto privateWindow = browserSnapshot("example.com");
    privateWindow.isPrivate = true;
    const auto reports = folder("Reports");
    store().addBlacklistEntry(
        BlacklistEntry{uuids.next(), BlacklistEntry::Kind::folderPrefix, folder("Secret"), "", 0});
    const auto unchanged = [&] {
        EXPECT_EQ(count("memory_rules"), 0);
        EXPECT_EQ(count("recent_folders"), 0);
    };
    EXPECT_EQ(store().recordSelection(privateWindow, save, reports), std::nullopt);
    EXPECT_EQ(store().recordSelection(browserSnapshot("example.com"), unknown, reports),
              std::nullopt);
    EXPECT_EQ(store().recordSelection(browserSnapshot("example.com"), save, folder("Secret/Sub")),
              std::nullopt);
    EXPECT_EQ(store().recordSelection(browserSnapshot("example.com"), save, reports + "/missing"),
              std::nullopt);
    unchanged();
    const auto error =
        errorOf([&] { store().recordSelection(browserSnapshot("example.com"), save, "Reports"); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
    EXPECT_EQ(error.message(), "folderPath must be an absolute path: 'Reports'");
    unchanged();
}

TEST_F(LearningTest, ABlacklistedApplicationIsNeitherLearnedNorRecorded) {
    store().addBlacklistEntry(
        BlacklistEntry{uuids.next(), BlacklistEntry::Kind::app, " COM.GOOGLE.CHROME ", "", 0});
    const auto snapshot = browserSnapshot("example.com");
    EXPECT_TRUE(store().isBlacklisted(snapshot));
    EXPECT_EQ(store().recordSelection(snapshot, save, folder("A")), std::nullopt);
    EXPECT_EQ(count("memory_rules"), 0);
    EXPECT_EQ(count("recent_folders"), 0);
    EXPECT_FALSE(store().isBlacklisted(appSnapshot("com.other")));
}

TEST_F(LearningTest, TheLargestHitCountStaysAtTheMaximum) {
    auto imported = rule(domainKey("example.com"), save, folder("A"));
    imported.hitCount = std::numeric_limits<std::int64_t>::max();
    store().insertRuleRow(imported);
    const auto learned = store().recordSelection(browserSnapshot("example.com"), save, folder("A"));
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->hitCount, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store().fetchRule(imported.id).value().hitCount,
              std::numeric_limits<std::int64_t>::max());
}

TEST_F(LearningTest, AFailureInsideTheTransactionLeavesNoRule) {
    store().database().execute("DROP TABLE recent_folders;");
    EXPECT_THROW(store().recordSelection(browserSnapshot("example.com"), save, folder("A")),
                 WayruneError);
    EXPECT_EQ(count("memory_rules"), 0);
    EXPECT_EQ(store().database().transactionDepth(), 0);
}

TEST_F(LearningTest, AWriteLockHeldElsewhereFailsAndTheReopenedStoreLostNothing) {
    const auto first = store().recordSelection(browserSnapshot("example.com"), save, folder("A"));
    ASSERT_TRUE(first);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "db/memory.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    store().database().execute("PRAGMA busy_timeout = 0;");  // fail at once in a test
    const auto error =
        errorOf([&] { store().recordSelection(browserSnapshot("other.org"), save, folder("B")); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
    EXPECT_EQ(error.message(), "SQLite step failed (5): database is locked");
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    reopen();
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{*first});
}

TEST_F(LearningTest, AFileThatIsNoDatabaseCannotBeOpenedAndIsLeftAlone) {
    std::filesystem::create_directories(dir / "db");
    {
        std::ofstream file(dir / "db/memory.sqlite");
        file << "this is not an SQLite database, but the user's own text";
    }
    const auto error = errorOf([&] { openStore(); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
    EXPECT_EQ(error.message(), "SQLite prepare failed (26): file is not a database");
    std::ifstream file(dir / "db/memory.sqlite");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "this is not an SQLite database, but the user's own text");
}

class PinningTest : public test::MemoryStoreTest {};

TEST_F(PinningTest, CreatesOrRepointsAPinnedRule) {
    const auto key = domainKey("WWW.Example.com");
    store().pinFolder(folder("A"), key, open);
    auto rules = store().allRules();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].contextKey, domainKey("example.com"));
    EXPECT_TRUE(rules[0].isPinned);
    EXPECT_EQ(rules[0].hitCount, 1);

    auto learned = rule(domainKey("example.com"), save, folder("B"));
    learned.hitCount = 5;
    learned.note = "kept";
    store().insertRuleRow(learned);
    clock.advance(10);
    store().pinFolder(folder("C"), key, save);
    const auto pinned = store().fetchRule(learned.id);
    EXPECT_EQ(pinned->folderPath, folder("C"));
    EXPECT_TRUE(pinned->isPinned);
    EXPECT_EQ(pinned->hitCount, 5);
    EXPECT_EQ(pinned->note, "kept");
    EXPECT_EQ(pinned->createdAt, learned.createdAt);
    EXPECT_EQ(pinned->lastUsedAt, clock.now());
    EXPECT_EQ(count("recent_folders"), 0);
}

TEST_F(PinningTest, RefusesFoldersThatCannotBeJumpedTo) {
    store().addBlacklistEntry(
        BlacklistEntry{uuids.next(), BlacklistEntry::Kind::folderPrefix, folder("Secret"), "", 0});
    const struct {
        std::string folder;
        PanelActionType action;
    } cases[] = {{folder("A") + "/missing", open},
                 {(dir / "Volumes/Gone/x").string(), open},
                 {folder("Secret/Sub"), open},
                 {folder("A"), unknown}};
    for (const auto& entry : cases) {
        const auto error = errorOf(
            [&] { store().pinFolder(entry.folder, domainKey("example.com"), entry.action); });
        EXPECT_EQ(error.kind(), WayruneError::Kind::invalidInput);
        EXPECT_EQ(error.message(), "Directory is unavailable or ignored") << entry.folder;
    }
    EXPECT_EQ(count("memory_rules"), 0);

    // The message follows the interface language.
    auto& language = WayruneL10n::shared();
    const auto configured = language.configured();
    language.setOverride(std::nullopt);
    language.setLanguage(AppLanguage::simplifiedChinese);
    const auto chinese =
        errorOf([&] { store().pinFolder(cases[0].folder, domainKey("example.com"), open); });
    language.setLanguage(configured);
    EXPECT_EQ(chinese.message(), "目录不可用或已被忽略");
}

TEST_F(PinningTest, SetPinnedAndDeleteWorkByIdentifier) {
    const auto stored = rule(domainKey("example.com"), open, folder("A"));
    store().insertRuleRow(stored);
    clock.advance(5);
    store().setPinned(stored.id, true);
    EXPECT_TRUE(store().fetchRule(stored.id).value().isPinned);
    EXPECT_EQ(store().fetchRule(stored.id).value().lastUsedAt, stored.lastUsedAt);
    store().deleteRule(stored.id);
    store().deleteRule(stored.id);
    const auto error = errorOf([&] { store().setPinned(stored.id, false); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::notFound);
    EXPECT_EQ(error.message(), "Rule " + stored.id.text() + " not found");
}

class PromotionTest : public test::MemoryStoreTest {};

TEST_F(PromotionTest, CopiesADomainRuleToAPrefixOnTheSameSite) {
    auto domainRule = rule(domainKey("example.com"), save, folder("A"));
    domainRule.hitCount = 4;
    domainRule.note = "site";
    store().insertRuleRow(domainRule);
    clock.advance(30);
    const auto promoted =
        store().promoteToPathPrefix(domainRule.id, "  https://docs.example.com/Guides/ ");
    EXPECT_NE(promoted.id, domainRule.id);
    EXPECT_EQ(promoted.contextKey, prefixKey("docs.example.com/Guides"));
    EXPECT_EQ(promoted.folderPath, domainRule.folderPath);
    EXPECT_EQ(promoted.hitCount, 4);
    EXPECT_EQ(promoted.note, "site");
    EXPECT_EQ(promoted.createdAt, clock.now());
    EXPECT_EQ(store().fetchRule(domainRule.id), domainRule);

    // Promoting again onto the now existing, unpinned prefix rule updates it in place.
    const auto again = store().promoteToPathPrefix(domainRule.id, "docs.example.com/Guides");
    EXPECT_EQ(again.id, promoted.id);
    EXPECT_EQ(again.createdAt, promoted.createdAt);
    EXPECT_EQ(store().allRules().size(), 2u);
}

TEST_F(PromotionTest, RefusesWhatCannotBePromoted) {
    const auto domainRule = rule(domainKey("example.com"), save, folder("A"));
    const auto appRule =
        rule({AppCategory::office, ContextSourceType::appOnly, "com.app", ""}, save, folder("A"));
    store().insertRuleRow(domainRule);
    store().insertRuleRow(appRule);
    const auto missing = uuids.next();
    const struct {
        Uuid id;
        std::string prefix;
        WayruneError::Kind kind;
        std::string message;
    } cases[] = {
        {domainRule.id, " ", WayruneError::Kind::invalidInput, "Invalid URL path prefix: ' '"},
        {domainRule.id, "ftp://example.com/x", WayruneError::Kind::invalidInput,
         "Invalid URL path prefix: 'ftp://example.com/x'"},
        {missing, "example.com/x", WayruneError::Kind::notFound,
         "Rule " + missing.text() + " not found"},
        {appRule.id, "example.com/x", WayruneError::Kind::invalidInput,
         "Only domain or urlPathPrefix rules can be promoted to a URL path prefix (got appOnly)"},
        {domainRule.id, "https://notexample.com/x", WayruneError::Kind::invalidInput,
         "Target prefix host 'notexample.com' does not belong to source host 'example.com'"},
    };
    for (const auto& entry : cases) {
        const auto error = errorOf([&] { store().promoteToPathPrefix(entry.id, entry.prefix); });
        EXPECT_EQ(error.kind(), entry.kind) << entry.message;
        EXPECT_EQ(error.message(), entry.message);
    }
    auto pinnedTarget = rule(prefixKey("example.com/x"), save, folder("B"));
    pinnedTarget.isPinned = true;
    store().insertRuleRow(pinnedTarget);
    EXPECT_EQ(
        errorOf([&] { store().promoteToPathPrefix(domainRule.id, "example.com/x"); }).message(),
        "Cannot overwrite pinned rule at prefix 'example.com/x'");
    EXPECT_EQ(store().allRules().size(), 3u);
}

TEST_F(PromotionTest, MovesAPrefixRuleOverAnUnpinnedOne) {
    const auto source = rule(prefixKey("example.com/a"), open, folder("A"));
    const auto target = rule(prefixKey("example.com/a/b"), open, folder("B"));
    store().insertRuleRow(source);
    store().insertRuleRow(target);
    clock.advance(10);
    const auto same = store().promoteToPathPrefix(source.id, "example.com/a");
    EXPECT_EQ(same.contextKey, source.contextKey);
    EXPECT_EQ(same.lastUsedAt, clock.now());

    const auto moved = store().promoteToPathPrefix(source.id, "https://example.com/a/b");
    EXPECT_EQ(moved.id, source.id);
    EXPECT_EQ(moved.contextKey, prefixKey("example.com/a/b"));
    EXPECT_EQ(moved.folderPath, folder("A"));
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{moved});
}

class SearchTest : public test::MemoryStoreTest {};

TEST_F(SearchTest, EveryWordMustOccurInSomeColumn) {
    auto reports = rule(domainKey("example.com"), save, folder("Reports"));
    auto invoices = rule(domainKey("example.org"), open, folder("Invoices"));
    invoices.note = "100% paid";
    auto photos = rule({AppCategory::creative, ContextSourceType::appOnly, "com.photo_app", ""},
                       save, folder("Photos"));
    for (auto* r : {&reports, &invoices, &photos}) {
        r->lastUsedAt = clock.now();
        store().insertRuleRow(*r);
        clock.advance(1);
    }
    const auto ids = [&](std::string_view query) {
        std::vector<Uuid> found;
        for (const auto& r : store().searchRules(query))
            found.push_back(r.id);
        return found;
    };
    EXPECT_EQ(ids("EXAMPLE save"), std::vector<Uuid>{reports.id});
    EXPECT_EQ(ids("example\u3000 open"), std::vector<Uuid>{invoices.id});
    EXPECT_EQ(ids("%"), std::vector<Uuid>{invoices.id});
    EXPECT_EQ(ids("o_a"), std::vector<Uuid>{photos.id});
    EXPECT_EQ(ids("creative"), std::vector<Uuid>{photos.id});
    EXPECT_EQ(ids("nothing-like-this"), std::vector<Uuid>{});
    EXPECT_EQ(ids(" \n "), (std::vector<Uuid>{photos.id, invoices.id, reports.id}));
}

}  // namespace
}  // namespace wayrune
