#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "MemoryEngineTests/MemoryStoreFixture.hpp"

namespace wayrune {
namespace {

using test::errorOf;
using enum PanelActionType;

class ResolutionTest : public test::MemoryStoreTest {
protected:
    MemoryRule stored(const ContextKey& key, PanelActionType action, const std::string& path,
                      bool pinned = false) {
        auto made = rule(key, action, path);
        made.isPinned = pinned;
        store().upsertRule(made);
        return made;
    }
    std::int64_t changesSoFar() {
        return store().database().query("SELECT total_changes();").front().int64(0);
    }
    static ContextKey titleKey(const std::string& title,
                               const std::string& bundleID = "com.example.editor") {
        return {AppCategory::creative, ContextSourceType::windowTitle, bundleID, title};
    }
    static ContextKey editorAppKey() {
        return {AppCategory::creative, ContextSourceType::appOnly, "com.example.editor", ""};
    }

    AppSettings settings;
};

TEST_F(ResolutionTest, ABrowserPageBorrowsTheOtherSidesFolderAndWritesNothing) {
    const auto reports = folder("Reports");
    const auto saveRule = stored(domainKey("example.com"), save, reports);
    const auto snapshot = browserSnapshot("example.com", "https://example.com/reports/2024");
    const auto before = changesSoFar();

    ResolutionResult expected = ResolutionResult::empty(open);
    expected.matchedKey = domainKey("example.com");
    expected.best = FolderCandidate(reports, std::nullopt, FolderCandidate::Source::borrowed,
                                    ConfidenceTier::medium, true, saveRule.id, probe);
    expected.confidence = ConfidenceTier::medium;
    expected.isBorrowed = true;
    const auto result = store().resolve(snapshot, open, settings);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(result.decision(true), TriggerDecision::suggestOnly);

    // On the rule's own side it is a direct, high-confidence match.
    const auto direct = store().resolve(snapshot, save, settings);
    EXPECT_EQ(direct.confidence, ConfidenceTier::high);
    EXPECT_FALSE(direct.isBorrowed);
    ASSERT_TRUE(direct.best);
    EXPECT_EQ(direct.best->source, FolderCandidate::Source::rule);
    EXPECT_EQ(direct.decision(true), TriggerDecision::autoJump);

    settings.enableBorrowing = false;
    EXPECT_EQ(store().resolve(snapshot, open, settings), ResolutionResult::empty(open));

    EXPECT_EQ(changesSoFar(), before);
    EXPECT_EQ(store().allRules(), std::vector<MemoryRule>{saveRule});
}

TEST_F(ResolutionTest, ContextsThatCannotBeLearnedAreAnsweredWithoutReadingTheDatabase) {
    stored(domainKey("example.com"), save, folder("Reports"));
    // A blacklist that cannot be read fails every resolution that gets as far as reading it.
    store().database().execute(
        "INSERT INTO blacklist (id, kind, value, created_at) VALUES "
        "('00000000-0000-4000-8000-0000000000AA', 'planet', 'x', 0);");

    auto privateWindow = browserSnapshot("example.com");
    privateWindow.isPrivate = true;
    auto noPrimaryKey = browserSnapshot("example.com");
    noPrimaryKey.primaryKey.reset();
    EXPECT_EQ(store().resolve(privateWindow, save, settings), ResolutionResult::empty(save));
    EXPECT_EQ(store().resolve(noPrimaryKey, save, settings), ResolutionResult::empty(save));
    EXPECT_EQ(store().resolve(browserSnapshot("example.com"), unknown, settings),
              ResolutionResult::empty(unknown));

    const auto error =
        errorOf([&] { store().resolve(browserSnapshot("example.com"), save, settings); });
    EXPECT_EQ(error.kind(), WayruneError::Kind::storage);
    EXPECT_EQ(error.message(), "Unknown BlacklistEntry.Kind in DB: planet");
}

TEST_F(ResolutionTest, ABlacklistedContextIsFlaggedAndGetsNoFolder) {
    stored(domainKey("example.com"), save, folder("Reports"));
    stored(domainKey("example.com"), open, folder("Other"));
    store().addBlacklistEntry({uuids.next(), BlacklistEntry::Kind::domain, "Example.com", "", 1});

    auto expected = ResolutionResult::empty(save);
    expected.isBlacklisted = true;
    const auto snapshot = browserSnapshot("docs.example.com");
    EXPECT_EQ(store().resolve(snapshot, save, settings), expected);
    EXPECT_EQ(store().resolve(snapshot, save, settings).decision(true), TriggerDecision::skip);
    EXPECT_TRUE(store().isBlacklisted(snapshot));
    EXPECT_FALSE(store().resolve(browserSnapshot("other.com"), save, settings).isBlacklisted);
}

TEST_F(ResolutionTest, AnApplicationWithoutContextFallsBackToItsLatestWindow) {
    stored(titleKey("Draft"), save, folder("Older"));
    clock.advance(10);
    auto latest = stored(titleKey("Budget"), save, folder("Latest"), /*pinned=*/true);
    clock.advance(10);
    stored(titleKey("Elsewhere", "com.example.other"), save, folder("OtherApp"));
    stored(titleKey("Opened"), open, folder("OpenSide"));

    // The window rule is offered for the application as a whole, unpinned; the open-side
    // rule of the same application is borrowed beside it.
    stored(editorAppKey(), open, folder("Borrowed"));
    const auto result = store().resolve(appSnapshot("com.example.editor"), save, settings);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, folder("Latest"));
    EXPECT_EQ(result.best->ruleID, latest.id);
    EXPECT_EQ(result.matchedKey, editorAppKey());
    EXPECT_EQ(result.confidence, ConfidenceTier::high);
    EXPECT_EQ(result.suggestions.size(), 1u);
    EXPECT_EQ(result.suggestions.front().path, folder("Borrowed"));
    EXPECT_EQ(store().fetchRule(latest.id).value().contextKey, titleKey("Budget"));

    // Only the latest window counts: when it is blacklisted there is no window fallback.
    store().addBlacklistEntry({uuids.next(), BlacklistEntry::Kind::contextKey,
                               "windowTitle|com.example.editor|Budget", "", 1});
    settings.enableBorrowing = false;
    EXPECT_FALSE(store().resolve(appSnapshot("com.example.editor"), save, settings).best);
}

TEST_F(ResolutionTest, TheWindowFallbackIsNotUsedBesideAPrimaryKeyOrADirectRule) {
    stored(titleKey("Budget"), save, folder("Latest"));
    auto withPrimary = appSnapshot("com.example.editor");
    withPrimary.primaryKey = titleKey("Unsaved");
    EXPECT_FALSE(store().resolve(withPrimary, save, settings).best);

    // A rule of the dialog's own side, even one for the whole application, comes first.
    stored(editorAppKey(), save, folder("App"));
    const auto result = store().resolve(appSnapshot("com.example.editor"), save, settings);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, folder("App"));
    EXPECT_TRUE(result.suggestions.empty());
}

// A URL path of `segments` segments; the rules at its first segment and at the whole path
// match, the one that stops inside a segment does not.
class PrefixDepthTest : public ResolutionTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrefixDepthTest, MatchesPrefixAncestorsAtSegmentBoundaries) {
    std::string path;
    for (int i = 0; i < GetParam(); ++i)
        path += "/s" + std::to_string(i);
    const auto whole = stored(prefixKey("example.com" + path), save, folder("Whole"));
    const auto first = stored(prefixKey("example.com/s0"), save, folder("First"));
    stored(prefixKey("example.com/s"), save, folder("MidSegment"));

    const auto result = store().resolve(
        browserSnapshot("example.com", "https://example.com" + path), save, settings);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->ruleID, whole.id);
    ASSERT_EQ(result.suggestions.size(), 1u);
    EXPECT_EQ(result.suggestions.front().ruleID, first.id);
}

// 63 segments are expanded into keys, 64 are matched by one probe.
INSTANTIATE_TEST_SUITE_P(Boundary, PrefixDepthTest, ::testing::Values(63, 64),
                         [](const auto& info) { return std::to_string(info.param) + "Segments"; });

TEST_F(ResolutionTest, ItsStatementsSearchByIndexWithoutStatistics) {
    for (int i = 0; i < 100; ++i) {
        stored(domainKey("site" + std::to_string(i) + ".com"), i % 2 ? open : save, folder("F"));
        stored(titleKey("Doc " + std::to_string(i)), save, folder("F"));
    }
    std::string longPath;
    for (int i = 0; i < 70; ++i)
        longPath += "/s" + std::to_string(i);
    const auto snapshot = browserSnapshot("example.com", "https://example.com/a/b");
    std::vector<std::string> keys;
    for (const auto& key : snapshot.lookupKeys())
        keys.push_back(key.storageKey());
    const auto statement =
        MemoryStore::ruleQuery(keys, {"example.com/a/b", "example.com" + longPath}, open, save);
    ASSERT_TRUE(statement);

    const auto planOf = [&](const std::string& sql, const std::vector<SQLiteValue>& bindings) {
        std::string plan;
        for (const auto& row : store().database().query("EXPLAIN QUERY PLAN " + sql, bindings))
            plan += row.string(3) + "\n";
        return plan;
    };
    const auto rulePlan = planOf(statement->sql, statement->bindings);
    EXPECT_THAT(rulePlan, ::testing::Not(::testing::HasSubstr("SCAN"))) << rulePlan;
    EXPECT_THAT(rulePlan, ::testing::HasSubstr("USING INDEX")) << rulePlan;

    const auto windowPlan = planOf(MemoryStoreSQL::selectLatestWindowRule(),
                                   {SQLiteText{"com.example.editor"}, SQLiteText{"save"}});
    EXPECT_THAT(windowPlan, ::testing::HasSubstr("USING INDEX idx_memory_rules_recent_title"))
        << windowPlan;
    EXPECT_THAT(windowPlan, ::testing::Not(::testing::HasSubstr("SCAN"))) << windowPlan;
}

}  // namespace
}  // namespace wayrune
