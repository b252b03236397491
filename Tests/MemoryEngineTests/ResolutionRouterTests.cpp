#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MemoryEngine/ResolutionRouter.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"

namespace wayrune {
namespace {

using enum ContextSourceType;
using enum PanelActionType;
using Tier = ConfidenceTier;
using Source = FolderCandidate::Source;

constexpr const char* slack = "com.tinyspeck.slackmacgap";

ContextKey key(ContextSourceType type, std::string scope, std::string value,
               AppCategory category = AppCategory::other) {
    return {category, type, std::move(scope), std::move(value)};
}

std::vector<std::string> storageKeys(const std::vector<ContextKey>& keys) {
    std::vector<std::string> texts;
    for (const auto& k : keys)
        texts.push_back(k.storageKey());
    return texts;
}

// ---- Lookup keys ----

struct LookupCase {
    const char* name;
    ContextSnapshot snapshot;
    std::vector<std::string> expected;
};

ContextSnapshot snapshotOf(std::string bundleID, AppCategory category,
                           std::optional<ContextKey> primary,
                           std::vector<ContextKey> fallbacks = {},
                           std::optional<std::string> url = std::nullopt,
                           std::optional<std::string> contactName = std::nullopt) {
    ContextSnapshot snapshot;
    snapshot.app = {std::move(bundleID), "App", 1};
    snapshot.category = category;
    snapshot.primaryKey = std::move(primary);
    snapshot.fallbackKeys = std::move(fallbacks);
    snapshot.url = std::move(url);
    snapshot.contactName = std::move(contactName);
    return snapshot;
}

class EffectiveLookupKeysTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(EffectiveLookupKeysTest, ListsTheKeysInOrderWithoutRepeats) {
    EXPECT_EQ(storageKeys(ResolutionRouter::effectiveLookupKeys(GetParam().snapshot)),
              GetParam().expected);
}

const auto im = AppCategory::instantMessaging;
const auto browser = AppCategory::browser;

INSTANTIATE_TEST_SUITE_P(
    Snapshots, EffectiveLookupKeysTest,
    ::testing::Values(
        LookupCase{
            "SlackChatAddsItsLeadingPart",
            snapshotOf(slack, im, key(contact, slack, "Alice \u00B7 Design Team")),
            {"contact|com.tinyspeck.slackmacgap|Alice \u00B7 Design Team",
             "contact|com.tinyspeck.slackmacgap|Alice", "appOnly|com.tinyspeck.slackmacgap|"}},
        // The leading part goes through the label normalisation (NFKC, invisible marks).
        LookupCase{
            "LeadingPartIsNormalised",
            snapshotOf("COM.TinySpeck.SlackMacGap", im,
                       key(contact, "x", "\uFF21lice\u200B \u00B7 Team")),
            {"contact|x|\uFF21lice\u200B \u00B7 Team", "contact|COM.TinySpeck.SlackMacGap|Alice",
             "appOnly|COM.TinySpeck.SlackMacGap|"}},
        LookupCase{
            "SlackGroupHasNoLeadingPart",
            snapshotOf(slack, im, key(contact, std::string(slack) + "#group", "Alice \u00B7 Team")),
            {"contact|com.tinyspeck.slackmacgap#group|Alice \u00B7 Team",
             "appOnly|com.tinyspeck.slackmacgap|"}},
        LookupCase{"SlackChannelHasNoLeadingPart",
                   snapshotOf(slack, im, key(contact, slack, "#general \u00B7 Team")),
                   {"contact|com.tinyspeck.slackmacgap|#general \u00B7 Team",
                    "appOnly|com.tinyspeck.slackmacgap|"}},
        LookupCase{"OtherMessengerHasNoLeadingPart",
                   snapshotOf("com.example.chat", im,
                              key(contact, "com.example.chat", "Alice \u00B7 Team")),
                   {"contact|com.example.chat|Alice \u00B7 Team", "appOnly|com.example.chat|"}},
        LookupCase{"NameWithoutSeparatorHasNoLeadingPart",
                   snapshotOf(slack, im, key(contact, slack, "Alice\u00B7Team")),
                   {"contact|com.tinyspeck.slackmacgap|Alice\u00B7Team",
                    "appOnly|com.tinyspeck.slackmacgap|"}},
        LookupCase{"ContactPrimaryKeyIgnoresTheContactName",
                   snapshotOf("com.example.chat", im, key(contact, "com.example.chat", "Bob"), {},
                              std::nullopt, "Bob Smith"),
                   {"contact|com.example.chat|Bob", "appOnly|com.example.chat|"}},
        LookupCase{"WindowTitlePrimaryKeyAddsTheContactName",
                   snapshotOf("com.example.chat", im, key(windowTitle, "com.example.chat", "Doc"),
                              {}, std::nullopt, "\u3000Carol  Jones "),
                   {"windowTitle|com.example.chat|Doc", "contact|com.example.chat|Carol Jones",
                    "appOnly|com.example.chat|"}},
        LookupCase{"BlankContactNameAddsNothing",
                   snapshotOf("com.example.chat", im, std::nullopt, {}, std::nullopt, " \u200B "),
                   {"appOnly|com.example.chat|"}},
        LookupCase{"BareSnapshotHasOnlyTheApplicationKey",
                   snapshotOf("com.example.editor", AppCategory::creative, std::nullopt),
                   {"appOnly|com.example.editor|"}},
        LookupCase{"DomainFromTheURLRepeatsThePrimaryKey",
                   snapshotOf("com.google.Chrome", browser, key(domain, "", "example.com"), {},
                              "https://example.com/reports/2024"),
                   {"domain||example.com", "appOnly|com.google.Chrome|"}},
        LookupCase{"FallbackKeysComeBeforeTheURLDomain",
                   snapshotOf("com.google.Chrome", browser, key(urlPathPrefix, "", "example.com/a"),
                              {key(windowTitle, "com.google.Chrome", "Report"),
                               key(urlPathPrefix, "", "example.com/a")},
                              "https://WWW.Example.com/a/b"),
                   {"urlPathPrefix||example.com/a", "windowTitle|com.google.Chrome|Report",
                    "domain||example.com", "appOnly|com.google.Chrome|"}},
        LookupCase{"FallbackApplicationKeyIsNotRepeated",
                   snapshotOf("com.example.editor", AppCategory::office, std::nullopt,
                              {key(appOnly, "com.example.editor", "", AppCategory::creative)}),
                   {"appOnly|com.example.editor|"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Priority ----

SequentialUuidGenerator ids{1};

MemoryRule makeRule(ContextKey contextKey, PanelActionType action, std::string folder,
                    bool pinned = false, double lastUsed = 100, std::int64_t hits = 1,
                    double created = 50) {
    MemoryRule rule;
    rule.id = ids.next();
    rule.contextKey = std::move(contextKey);
    rule.action = action;
    rule.folderPath = std::move(folder);
    rule.isPinned = pinned;
    rule.hitCount = hits;
    rule.createdAt = created;
    rule.lastUsedAt = lastUsed;
    return rule;
}

struct PriorityCase {
    const char* name;
    MemoryRule first;
    MemoryRule second;
};

class SortByPriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(SortByPriorityTest, PutsTheFirstRuleFirstWhateverTheInputOrder) {
    const auto& [name, first, second] = GetParam();
    const std::vector<MemoryRule> expected{first, second};
    EXPECT_EQ(ResolutionRouter::sortByPriority({first, second}), expected);
    EXPECT_EQ(ResolutionRouter::sortByPriority({second, first}), expected);
}

MemoryRule prefix(std::string value) {
    return makeRule(key(urlPathPrefix, "", std::move(value), browser), save, "/f");
}
MemoryRule domainRule(double lastUsed = 100, std::int64_t hits = 1, double created = 50) {
    return makeRule(key(domain, "", "example.com", browser), save, "/f", false, lastUsed, hits,
                    created);
}
MemoryRule withID(MemoryRule rule, std::uint64_t n) {
    rule.id = SequentialUuidGenerator::uuidNumber(n);
    return rule;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SortByPriorityTest,
    ::testing::Values(
        PriorityCase{"PinnedApplicationRuleBeforeUnpinnedPrefix",
                     makeRule(key(appOnly, "com.x", ""), save, "/f", true), prefix("h/a/b")},
        PriorityCase{"PrefixBeforeDomain", prefix("h"), domainRule(900)},
        PriorityCase{"WindowTitleBeforeApplication",
                     makeRule(key(windowTitle, "com.x", "Doc"), save, "/f", false, 1),
                     makeRule(key(appOnly, "com.x", ""), save, "/f", false, 900)},
        // Domain and contact rules tie on specificity; recency decides.
        PriorityCase{"ContactAndDomainTieThenRecency",
                     makeRule(key(contact, "com.chat", "Alice", im), save, "/f", false, 200),
                     domainRule(100)},
        PriorityCase{"MorePrefixSegmentsFirst", prefix("h/a/b"), prefix("h/ab")},
        PriorityCase{"LongerPrefixWithEqualSegmentsFirst", prefix("h/abc"), prefix("h/ab")},
        // Lengths are characters, not bytes: "h/e" with a combining accent is three
        // characters (five bytes) against the four of "h/ab".
        PriorityCase{"PrefixLengthInCharacters", prefix("h/ab"), prefix("h/e\u0301")},
        PriorityCase{"MoreRecentLastUseFirst", domainRule(200, 1), domainRule(100, 9)},
        PriorityCase{"MoreHitsFirst", domainRule(100, 5, 10), domainRule(100, 4, 90)},
        PriorityCase{"MoreRecentCreationFirst", domainRule(100, 1, 60), domainRule(100, 1, 50)},
        PriorityCase{"SmallerIdentifierTextFirst", withID(domainRule(), 0x0A),
                     withID(domainRule(), 0xB0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Ranking and folder choice ----

// A desktop with the folders the rules point at; "Gone" folders are missing.
class RouterResolveTest : public ::testing::Test {
protected:
    RouterResolveTest() {
        for (const char* name : {"Reports", "Site", "Deep", "App", "Chat", "Other", "Private"})
            probe.addDirectory(home(name));
        probe.addDirectory("/Users/me/Projects/Kept");
    }
    static std::string home(const std::string& name) { return "/Users/me/" + name; }

    ResolutionResult resolve(const std::vector<MemoryRule>& direct,
                             const std::vector<MemoryRule>& borrowed = {}, bool isolate = true,
                             std::optional<ContextKey> primaryKey = key(domain, "", "example.com",
                                                                        browser),
                             const std::vector<BlacklistEntry>& blacklist = {}) {
        return ResolutionRouter::resolve(open, direct, borrowed, blacklist, isolate, primaryKey,
                                         probe);
    }
    FolderCandidate candidate(const std::string& path, Source source, Tier tier,
                              const MemoryRule& rule) {
        return FolderCandidate(path, std::nullopt, source, tier, true, rule.id, probe);
    }

    FakeFileSystemProbe probe;
};

struct TierCase {
    const char* name;
    bool isolate;
    bool hasPrimaryKey;
    ContextSourceType type;
    bool pinned;
    bool borrowed;
    Tier expected;
};

class RuleTierTest : public RouterResolveTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(RuleTierTest, ALoneAvailableRuleGetsItsTier) {
    const auto& c = GetParam();
    const auto rule =
        makeRule(key(c.type, c.type == domain ? "" : "com.x", c.type == appOnly ? "" : "v"),
                 c.borrowed ? save : open, home("Reports"), c.pinned);
    const std::vector<MemoryRule> rules{rule};
    const auto result =
        c.borrowed ? resolve({}, rules, c.isolate,
                             c.hasPrimaryKey ? std::optional(rule.contextKey) : std::nullopt)
                   : resolve(rules, {}, c.isolate,
                             c.hasPrimaryKey ? std::optional(rule.contextKey) : std::nullopt);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.confidence, c.expected);
    EXPECT_EQ(*result.best, candidate(home("Reports"), c.borrowed ? Source::borrowed : Source::rule,
                                      c.expected, rule));
    EXPECT_EQ(result.isBorrowed, c.borrowed);
    EXPECT_EQ(result.matchedKey, rule.contextKey);
    EXPECT_EQ(result.action, open);
    EXPECT_FALSE(result.usedFallbackForUnavailable);
    EXPECT_FALSE(result.isBlacklisted);
}

INSTANTIATE_TEST_SUITE_P(
    Tiers, RuleTierTest,
    ::testing::Values(
        TierCase{"IsolatedPinnedApplicationRuleIsLow", true, true, appOnly, true, false, Tier::low},
        TierCase{"IsolatedApplicationRuleIsLow", true, true, appOnly, false, false, Tier::low},
        TierCase{"IsolatedBorrowedRuleIsMedium", true, true, domain, false, true, Tier::medium},
        TierCase{"IsolatedPinnedRuleIsPinned", true, true, domain, true, false, Tier::pinned},
        TierCase{"IsolatedDirectRuleIsHigh", true, true, domain, false, false, Tier::high},
        TierCase{"ApplicationRuleBesidePrimaryKeyIsMedium", false, true, appOnly, false, false,
                 Tier::medium},
        TierCase{"PinnedApplicationRuleBesidePrimaryKeyIsPinned", false, true, appOnly, true, false,
                 Tier::pinned},
        TierCase{"ApplicationRuleWithoutPrimaryKeyIsHigh", false, false, appOnly, false, false,
                 Tier::high},
        TierCase{"BorrowedWindowTitleRuleIsMedium", false, true, windowTitle, false, true,
                 Tier::medium}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouterResolveTest, NoRulesGiveNoCandidate) {
    EXPECT_EQ(resolve({}), ResolutionResult::empty(open));
}

TEST_F(RouterResolveTest, TwoRulesForOneFolderGiveOneCandidate) {
    const auto site = makeRule(key(domain, "", "example.com", browser), open, home("Site"));
    const auto same =
        makeRule(key(urlPathPrefix, "", "example.com/a", browser), save, home("Site") + "/");
    const auto other = makeRule(key(appOnly, "com.x", ""), open, home("Other"));
    const auto result = resolve({site, other}, {same});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Site"), Source::borrowed, Tier::medium, same));
    EXPECT_EQ(result.suggestions,
              std::vector{candidate(home("Other"), Source::rule, Tier::low, other)});
}

TEST_F(RouterResolveTest, ADeeperBorrowedPrefixBeatsAnUnpinnedDirectDomainRule) {
    auto direct = makeRule(key(domain, "", "example.com", browser), open, home("Site"));
    const auto borrowed =
        makeRule(key(urlPathPrefix, "", "example.com/reports", browser), save, home("Reports"));
    auto result = resolve({direct}, {borrowed});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Reports"), Source::borrowed, Tier::medium, borrowed));
    EXPECT_TRUE(result.isBorrowed);
    EXPECT_EQ(result.matchedKey, borrowed.contextKey);
    EXPECT_EQ(result.suggestions,
              std::vector{candidate(home("Site"), Source::rule, Tier::high, direct)});

    // A pinned direct rule is the user's explicit choice and stays first.
    direct.isPinned = true;
    result = resolve({direct}, {borrowed});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Site"), Source::rule, Tier::pinned, direct));
    EXPECT_FALSE(result.isBorrowed);
    EXPECT_EQ(result.suggestions,
              std::vector{candidate(home("Reports"), Source::borrowed, Tier::medium, borrowed)});
}

struct NarrowerCase {
    const char* name;
    const char* directPrefix;
    const char* borrowedPrefix;
    bool borrowedFirst;
};

class NarrowerPrefixTest : public RouterResolveTest,
                           public ::testing::WithParamInterface<NarrowerCase> {};

TEST_P(NarrowerPrefixTest, TheStrictlyNarrowerBorrowedPrefixRanksFirst) {
    const auto& c = GetParam();
    const auto direct =
        makeRule(key(urlPathPrefix, "", c.directPrefix, browser), open, home("Site"));
    const auto borrowed =
        makeRule(key(urlPathPrefix, "", c.borrowedPrefix, browser), save, home("Deep"));
    const auto result = resolve({direct}, {borrowed});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, c.borrowedFirst ? home("Deep") : home("Site"));
    EXPECT_EQ(result.isBorrowed, c.borrowedFirst);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, NarrowerPrefixTest,
                         ::testing::Values(NarrowerCase{"MoreSegments", "h/a", "h/a/b", true},
                                           NarrowerCase{"EqualSegmentsLonger", "h/a", "h/ab", true},
                                           NarrowerCase{"EqualValues", "h/a", "h/a", false},
                                           NarrowerCase{"Shallower", "h/a/b", "h/a", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouterResolveTest, BorrowedPrefixMustBeNarrowerThanEveryDirectRule) {
    const auto coarse = makeRule(key(domain, "", "example.com", browser), open, home("Site"));
    const auto deep = makeRule(key(urlPathPrefix, "", "h/a/b/c", browser), open, home("Deep"));
    const auto borrowed = makeRule(key(urlPathPrefix, "", "h/a/b", browser), save, home("Reports"));
    const auto result = resolve({coarse, deep}, {borrowed});
    // The deep direct prefix is not beaten, so it stays first; the domain rule it does beat
    // still comes before the borrowed rule of the same class.
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, home("Deep"));
    ASSERT_EQ(result.suggestions.size(), 2u);
    EXPECT_EQ(result.suggestions[0].path, home("Site"));
    EXPECT_EQ(result.suggestions[1].path, home("Reports"));
}

TEST_F(RouterResolveTest, ApplicationRulesRankLast) {
    // In a browser even a pinned application rule comes after a borrowed site rule.
    const auto app =
        makeRule(key(appOnly, "com.google.Chrome", "", browser), open, home("App"), true);
    const auto site = makeRule(key(domain, "", "example.com", browser), save, home("Site"));
    auto result = resolve({app}, {site});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Site"), Source::borrowed, Tier::medium, site));
    EXPECT_EQ(result.suggestions,
              std::vector{candidate(home("App"), Source::rule, Tier::low, app)});

    // Elsewhere, beside a primary key, an unpinned application rule ranks after borrowed ones.
    const auto editorApp = makeRule(key(appOnly, "com.x", ""), open, home("App"));
    const auto title = makeRule(key(windowTitle, "com.x", "Doc"), save, home("Other"));
    result = resolve({editorApp}, {title}, false, title.contextKey);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Other"), Source::borrowed, Tier::medium, title));
    EXPECT_EQ(result.suggestions,
              std::vector{candidate(home("App"), Source::rule, Tier::medium, editorApp)});
}

TEST_F(RouterResolveTest, LegacyChatNameRulesRankBelowTheExactChat) {
    const auto primary = key(contact, slack, "Alice \u00B7 Design Team", im);
    const auto exact = makeRule(primary, open, home("Chat"));
    const auto legacy = makeRule(key(contact, slack, "Alice", im), open, home("Other"),
                                 /*pinned=*/false, /*lastUsed=*/999);
    const auto legacyBorrowed = makeRule(key(contact, slack, "Alice", im), save, home("Reports"));
    auto result = resolve({legacy, exact}, {legacyBorrowed}, true, primary);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Chat"), Source::rule, Tier::high, exact));
    EXPECT_EQ(
        result.suggestions,
        (std::vector{candidate(home("Other"), Source::rule, Tier::medium, legacy),
                     candidate(home("Reports"), Source::borrowed, Tier::medium, legacyBorrowed)}));

    // On its own the legacy rule is only suggested.
    result = resolve({legacy}, {}, true, primary);
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Other"), Source::rule, Tier::medium, legacy));

    // Without " · " in the primary key there are no legacy entries.
    result = resolve({legacy}, {}, true, key(contact, slack, "Alice", im));
    EXPECT_EQ(result.confidence, Tier::high);
}

TEST_F(RouterResolveTest, AMissingFolderGivesWayToItsParentOrToAnotherRule) {
    const auto gone =
        makeRule(key(domain, "", "example.com", browser), open, "/Users/me/Projects/Kept/Gone");
    auto result = resolve({gone});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate("/Users/me/Projects/Kept", Source::rule, Tier::low, gone));
    EXPECT_EQ(result.confidence, Tier::low);
    EXPECT_TRUE(result.usedFallbackForUnavailable);
    EXPECT_EQ(result.matchedKey, gone.contextKey);
    EXPECT_TRUE(result.suggestions.empty());

    // A lower-ranked available folder wins, lowered to medium; the parent is still offered,
    // while a missing folder after the best one is dropped without an ancestor.
    const auto available =
        makeRule(key(appOnly, "com.google.Chrome", "", browser), open, home("App"));
    const auto laterGone = makeRule(key(appOnly, "com.google.Chrome", "", browser), save,
                                    "/Users/me/Other/Gone/Deeper");
    auto nextBest = makeRule(key(domain, "", "example.com", browser), open, home("Reports"));
    nextBest.lastUsedAt = 1;  // ranks after `gone`
    result = resolve({gone, nextBest}, {laterGone});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Reports"), Source::rule, Tier::medium, nextBest));
    EXPECT_TRUE(result.usedFallbackForUnavailable);
    EXPECT_EQ(result.suggestions,
              std::vector{candidate("/Users/me/Projects/Kept", Source::rule, Tier::low, gone)});

    // A pinned folder after a missing pinned one drops to medium; low stays low.
    const auto pinnedGone = makeRule(key(urlPathPrefix, "", "example.com/a", browser), open,
                                     "/Users/me/Projects/Kept/Gone", true);
    const auto pinnedSite =
        makeRule(key(domain, "", "example.com", browser), open, home("Site"), true);
    result = resolve({pinnedSite, pinnedGone});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, home("Site"));
    EXPECT_EQ(result.confidence, Tier::medium);
    result = resolve({gone, available});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(result.best->path, home("App"));
    EXPECT_EQ(result.confidence, Tier::low);
}

TEST_F(RouterResolveTest, NoAncestorOnADisconnectedVolumeOrUnderABlacklistedFolder) {
    const auto onVolume =
        makeRule(key(domain, "", "example.com", browser), open, "/Volumes/External/Work");
    auto result = resolve({onVolume});
    EXPECT_EQ(result.confidence, Tier::none);
    EXPECT_FALSE(result.best);
    EXPECT_FALSE(result.matchedKey);
    EXPECT_TRUE(result.usedFallbackForUnavailable);

    const auto underPrivate =
        makeRule(key(domain, "", "example.com", browser), open, home("Private") + "/Gone");
    const BlacklistEntry privateFolder{ids.next(), BlacklistEntry::Kind::folderPrefix,
                                       home("Private"), "", 0};
    // The missing folder lies under the blacklisted one itself, so it is skipped before
    // its parent could be offered.
    result = resolve({underPrivate}, {}, true, std::nullopt, {privateFolder});
    EXPECT_EQ(result, ResolutionResult::empty(open));
}

TEST_F(RouterResolveTest, BlacklistedAndEmptyFoldersAreSkippedWithoutLoweringTheTier) {
    const auto hidden =
        makeRule(key(urlPathPrefix, "", "example.com/a", browser), open, home("Private") + "/Sub");
    const auto empty = makeRule(key(urlPathPrefix, "", "example.com/b", browser), open, "");
    const auto shown = makeRule(key(domain, "", "example.com", browser), open, home("Site"));
    const BlacklistEntry privateFolder{ids.next(), BlacklistEntry::Kind::folderPrefix,
                                       home("Private"), "", 0};
    const auto result = resolve({hidden, empty, shown}, {}, true, std::nullopt, {privateFolder});
    ASSERT_TRUE(result.best);
    EXPECT_EQ(*result.best, candidate(home("Site"), Source::rule, Tier::high, shown));
    EXPECT_FALSE(result.usedFallbackForUnavailable);
    EXPECT_TRUE(result.suggestions.empty());
}

}  // namespace
}  // namespace wayrune
