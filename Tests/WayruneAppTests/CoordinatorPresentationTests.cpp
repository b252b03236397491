// What the bar shows about a context, and how the first decision and an automatic jump's
// outcome become the bar's decision and status: pure functions, checked by tables.

#include <gtest/gtest.h>

#include "Support/Core/FakeFileSystemProbe.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {
namespace {

using Coordinator = WayruneCoordinator;

struct EnglishInterface : ::testing::Test {
    EnglishInterface() { WayruneL10n::shared().setOverride(AppLanguage::english); }
    ~EnglishInterface() override { WayruneL10n::shared().setOverride(std::nullopt); }
};

ContextSnapshot snapshotOf(AppCategory category, std::string bundleID, std::string appName,
                           std::optional<ContextKey> primary) {
    ContextSnapshot snapshot;
    snapshot.app = HostAppInfo{std::move(bundleID), std::move(appName), 7};
    snapshot.category = category;
    snapshot.primaryKey = std::move(primary);
    snapshot.captureMethod = "test";
    return snapshot;
}

ContextSnapshot browser(const std::string& url) {
    auto snapshot = snapshotOf(AppCategory::browser, "com.google.Chrome", "Google Chrome",
                               ContextKey::domainFromURL(url));
    snapshot.url = url;
    return snapshot;
}

ResolutionResult matchedBy(std::optional<ContextKey> key) {
    ResolutionResult result = ResolutionResult::empty(PanelActionType::save);
    result.matchedKey = std::move(key);
    return result;
}

// ---- Context key and label ----

struct LabelCase {
    const char* name;
    ContextSnapshot snapshot;
    ResolutionResult resolution;
    std::optional<ContextKey> key;
    std::string label;
};

class ContextPresentation : public EnglishInterface,
                            public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ContextPresentation, KeyAndLabel) {
    const auto& row = GetParam();
    const auto key = Coordinator::effectiveContextKey(row.snapshot, row.resolution);
    EXPECT_EQ(key, row.key);
    EXPECT_EQ(Coordinator::makeContextLabel(row.snapshot, key), row.label);
}

LabelCase privateWindow() {
    auto snapshot = browser("https://mail.example.com/inbox");
    snapshot.isPrivate = true;
    return {"PrivateWindow", snapshot, matchedBy(std::nullopt), std::nullopt,
            "Google Chrome · Private Window"};
}

LabelCase prefixRuleOverDomain() {
    const auto prefix = ContextKey::urlPathPrefix("docs.example.com/guide");
    return {"PathPrefixRuleWins", browser("https://docs.example.com/guide/a"), matchedBy(prefix),
            prefix, "docs.example.com/guide"};
}

LabelCase domainRuleShowsPrimary() {
    return {"DomainRuleShowsPrimaryKey", browser("https://www.docs.example.com/x"),
            matchedBy(ContextKey::domain("example.com")), ContextKey::domain("docs.example.com"),
            "docs.example.com"};
}

LabelCase blacklisted() {
    auto resolution = matchedBy(std::nullopt);
    resolution.isBlacklisted = true;
    return {"BlacklistedHasNoKey", browser("https://ads.example.com/"), resolution, std::nullopt,
            "ads.example.com"};
}

LabelCase unrecordableChat() {
    auto snapshot =
        snapshotOf(AppCategory::instantMessaging, "com.tencent.xinWeChat", "WeChat", std::nullopt);
    snapshot.contactName = "Alice";
    return {"UnrecordableChatUsesContactName", snapshot, matchedBy(std::nullopt), std::nullopt,
            "WeChat · Alice"};
}

LabelCase appOnly() {
    return {"NoKeyGivesApplicationKey",
            snapshotOf(AppCategory::creative, "com.example.Draw", "Draw", std::nullopt),
            matchedBy(std::nullopt),
            ContextKey{AppCategory::creative, ContextSourceType::appOnly, "com.example.Draw", ""},
            "Draw"};
}

LabelCase group() {
    const auto key = ContextKey::group("Team Rocket", "com.tencent.xinWeChat");
    return {"GroupChat",
            snapshotOf(AppCategory::instantMessaging, "com.tencent.xinWeChat", "WeChat", key),
            matchedBy(std::nullopt), key, "WeChat · Group · Team Rocket"};
}

LabelCase windowTitle() {
    const auto key =
        ContextKey::windowTitle("Budget 2026", "com.example.Sheets", AppCategory::office);
    return {"DocumentTitle", snapshotOf(AppCategory::office, "com.example.Sheets", "Sheets", key),
            matchedBy(std::nullopt), key, "Sheets · Budget 2026"};
}

LabelCase matchedWithoutPrimary() {
    const auto key = ContextKey::windowTitle("Report", "com.example.Write", AppCategory::office);
    return {"MatchedKeyWithoutPrimary",
            snapshotOf(AppCategory::office, "com.example.Write", "Write", std::nullopt),
            matchedBy(key), key, "Write · Report"};
}

INSTANTIATE_TEST_SUITE_P(Rows, ContextPresentation,
                         ::testing::Values(privateWindow(), prefixRuleOverDomain(),
                                           domainRuleShowsPrimary(), blacklisted(),
                                           unrecordableChat(), appOnly(), group(), windowTitle(),
                                           matchedWithoutPrimary()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnglishInterface, GroupLabelFollowsTheInterfaceLanguage) {
    const auto key = ContextKey::group("Team Rocket", "com.tencent.xinWeChat");
    const auto snapshot =
        snapshotOf(AppCategory::instantMessaging, "com.tencent.xinWeChat", "WeChat", key);
    WayruneL10n::shared().setOverride(AppLanguage::simplifiedChinese);
    EXPECT_EQ(Coordinator::makeContextLabel(snapshot, key), "WeChat · 群聊 · Team Rocket");
    auto privateSnapshot = browser("https://a.example.com/");
    privateSnapshot.isPrivate = true;
    EXPECT_EQ(Coordinator::makeContextLabel(privateSnapshot, std::nullopt),
              "Google Chrome · 无痕窗口");
}

// ---- Promotion offer ----

struct PromotionCase {
    const char* name;
    ContextSnapshot snapshot;
    ResolutionResult resolution;
    std::optional<std::string> suggestion;
    std::optional<std::string> offered;
};

class PromotionOffer : public ::testing::TestWithParam<PromotionCase> {};

TEST_P(PromotionOffer, OffersAPrefixWithAPath) {
    const auto& row = GetParam();
    const auto suggest = [&](std::string_view) { return row.suggestion; };
    const auto [offer, prefix] =
        Coordinator::pathPrefixPromotionInfo(row.snapshot, row.resolution, suggest);
    EXPECT_EQ(offer, row.offered.has_value());
    EXPECT_EQ(prefix, row.offered);
}

PromotionCase withMatch(const char* name, std::string matchedPrefix,
                        std::optional<std::string> offered) {
    return {name, browser("https://docs.example.com/guide/a"),
            matchedBy(ContextKey::urlPathPrefix(matchedPrefix)), "https://docs.example.com/guide",
            offered};
}

PromotionCase noURL() {
    auto snapshot = browser("https://docs.example.com/guide");
    snapshot.url.reset();
    return {"NoURL", snapshot, matchedBy(std::nullopt), "docs.example.com/guide", std::nullopt};
}

PromotionCase privateNoOffer() {
    auto snapshot = browser("https://docs.example.com/guide");
    snapshot.isPrivate = true;
    return {"Private", snapshot, matchedBy(std::nullopt), "docs.example.com/guide", std::nullopt};
}

PromotionCase blacklistedNoOffer() {
    auto resolution = matchedBy(std::nullopt);
    resolution.isBlacklisted = true;
    return {"Blacklisted", browser("https://docs.example.com/guide"), resolution,
            "docs.example.com/guide", std::nullopt};
}

PromotionCase notBrowser() {
    auto snapshot = snapshotOf(AppCategory::office, "com.example.Write", "Write", std::nullopt);
    snapshot.url = "https://docs.example.com/guide";
    return {"NotABrowser", snapshot, matchedBy(std::nullopt), "docs.example.com/guide",
            std::nullopt};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PromotionOffer,
    ::testing::Values(
        PromotionCase{"NothingMatchedStillOffered", browser("https://docs.example.com/guide/a"),
                      matchedBy(std::nullopt), "https://Docs.Example.com/guide",
                      "docs.example.com/guide"},
        PromotionCase{"BareHostNotOffered", browser("https://docs.example.com/"),
                      matchedBy(std::nullopt), "docs.example.com", std::nullopt},
        PromotionCase{"NoSuggestion", browser("https://docs.example.com/guide"),
                      matchedBy(std::nullopt), std::nullopt, std::nullopt},
        withMatch("SamePrefixAlreadyMatched", "docs.example.com/guide", std::nullopt),
        withMatch("OtherPrefixMatched", "docs.example.com/api", "docs.example.com/guide"), noURL(),
        privateNoOffer(), blacklistedNoOffer(), notBrowser()),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Decision rules ----

struct RuleCase {
    const char* name;
    Coordinator::AppearanceFacts facts;
    TriggerDecision decision;
    std::optional<std::string> status;
    bool warning = false;
};

class DecisionRules : public EnglishInterface, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DecisionRules, FirstMatchingRuleDecides) {
    const auto& row = GetParam();
    const auto verdict = Coordinator::initialVerdict(row.facts);
    EXPECT_EQ(verdict.decision, row.decision);
    EXPECT_EQ(verdict.status ? std::optional(verdict.status->text) : std::nullopt, row.status);
    if (verdict.status) {
        EXPECT_EQ(verdict.status->isWarning, row.warning);
    }
}

Coordinator::AppearanceFacts facts(ContextSnapshot snapshot, ResolutionResult resolution,
                                   bool autoJumpAllowed = true) {
    Coordinator::AppearanceFacts facts;
    facts.hostBundleID = snapshot.app.bundleID;
    facts.action = PanelActionType::save;
    facts.snapshot = std::move(snapshot);
    facts.resolution = std::move(resolution);
    facts.autoJumpAllowed = autoJumpAllowed;
    return facts;
}

ResolutionResult best(ConfidenceTier tier) {
    auto result = matchedBy(ContextKey::domain("docs.example.com"));
    result.best = FolderCandidate("/tmp/x", "x", FolderCandidate::Source::rule, tier, true);
    result.confidence = tier;
    return result;
}

std::vector<RuleCase> ruleRows() {
    const auto page = browser("https://docs.example.com/a");
    std::vector<RuleCase> rows;
    {
        auto row = facts(page, best(ConfidenceTier::high));
        row.hostBundleID = "com.wayrune.app";
        rows.push_back(
            {"1_OwnDemoDialog", row, TriggerDecision::skip,
             "Onboarding demo · Click any folder chip or press Alt+Super+1 to test instant jump"});
    }
    {
        auto privatePage = page;
        privatePage.isPrivate = true;
        rows.push_back({"2_Private", facts(privatePage, best(ConfidenceTier::high)),
                        TriggerDecision::skip, "Private window · Folder will not be recorded"});
    }
    const auto chat =
        snapshotOf(AppCategory::instantMessaging, "com.tencent.xinWeChat", "WeChat", std::nullopt);
    {
        auto row = facts(chat, best(ConfidenceTier::high));
        row.offerRecognition = true;
        rows.push_back({"3_OfferRecognition", row, TriggerDecision::skip,
                        "Chat title hidden — enable opt-in local OCR to remember per chat"});
    }
    rows.push_back({"4_UnrecognizedChat", facts(chat, best(ConfidenceTier::high)),
                    TriggerDecision::skip, "Unrecognized chat · Auto-jump & learning paused"});
    {
        auto keyless = page;
        keyless.primaryKey.reset();
        rows.push_back({"5_UnrecognizedWebsite", facts(keyless, best(ConfidenceTier::high)),
                        TriggerDecision::skip,
                        "Unrecognized website · Auto-jump & learning paused"});
    }
    {
        auto resolution = ResolutionResult::empty(PanelActionType::save);
        resolution.isBlacklisted = true;
        rows.push_back({"6_Blacklisted", facts(page, resolution), TriggerDecision::skip,
                        "This context is on your blacklist"});
    }
    {
        auto row = facts(page, best(ConfidenceTier::pinned));
        row.isStorageDegraded = true;
        rows.push_back({"7_SafeModeSuggests", row, TriggerDecision::suggestOnly,
                        "Storage safe mode · Auto-jump & learning paused to protect your blacklist",
                        true});
        auto empty = facts(page, ResolutionResult::empty(PanelActionType::save));
        empty.isStorageDegraded = true;
        rows.push_back({"7_SafeModeWithoutBestSkips", empty, TriggerDecision::skip,
                        "Storage safe mode · Auto-jump & learning paused to protect your blacklist",
                        true});
    }
    rows.push_back({"8_HighJumps", facts(page, best(ConfidenceTier::high)),
                    TriggerDecision::autoJump, std::nullopt});
    rows.push_back({"8_HighNotAllowedSuggests", facts(page, best(ConfidenceTier::high), false),
                    TriggerDecision::suggestOnly, std::nullopt});
    rows.push_back({"8_MediumSuggests", facts(page, best(ConfidenceTier::medium)),
                    TriggerDecision::suggestOnly, std::nullopt});
    rows.push_back({"8_NothingSkips", facts(page, ResolutionResult::empty(PanelActionType::save)),
                    TriggerDecision::skip, std::nullopt});
    {
        auto borrowed = best(ConfidenceTier::low);
        borrowed.isBorrowed = true;
        rows.push_back({"8_BorrowedForSave", facts(page, borrowed), TriggerDecision::suggestOnly,
                        "Borrowed Open folder (click to jump)"});
        auto openRow = facts(page, borrowed);
        openRow.action = PanelActionType::open;
        rows.push_back({"8_BorrowedForOpen", openRow, TriggerDecision::suggestOnly,
                        "Borrowed Save folder (click to jump)"});
        auto fallback = best(ConfidenceTier::medium);
        fallback.usedFallbackForUnavailable = true;
        rows.push_back({"8_Fallback", facts(page, fallback), TriggerDecision::suggestOnly,
                        "Original folder unavailable — fallback suggested"});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, DecisionRules, ::testing::ValuesIn(ruleRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Automatic jump outcomes ----

struct OutcomeCase {
    const char* name;
    JumpOutcome outcome;
    ResolutionResult resolution;
    std::optional<UndoEntry> bridgeEntry;
    std::optional<TriggerDecision> decision;  // nothing: the processing ends
    bool canUndo = false;
    std::optional<std::string> status;
    bool warning = false;
    bool counted = false;
};

class AutoJumpOutcomes : public EnglishInterface,
                         public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AutoJumpOutcomes, DecisionUndoStatusAndCount) {
    const auto& row = GetParam();
    const auto result = Coordinator::autoJumpResult(row.outcome, "Projects", row.resolution,
                                                    PanelActionType::save, row.bridgeEntry);
    ASSERT_EQ(result.has_value(), row.decision.has_value());
    if (!result) {
        return;
    }
    EXPECT_EQ(result->decision, *row.decision);
    EXPECT_EQ(result->canUndo, row.canUndo);
    EXPECT_EQ(result->status ? std::optional(result->status->text) : std::nullopt, row.status);
    if (result->status) {
        EXPECT_EQ(result->status->isWarning, row.warning);
    }
    EXPECT_EQ(result->countsAsAutoJump, row.counted);
}

UndoEntry entry(std::optional<std::string> previous, std::optional<std::string> filename = {}) {
    UndoEntry undo;
    undo.previousDirectory = std::move(previous);
    undo.jumpedTo = "/Users/me/Projects";
    if (filename) {
        undo.filename = FilenameSnapshot{*filename, 0, 0, 0, false};
    }
    return undo;
}

std::vector<OutcomeCase> outcomeRows() {
    const auto plain = best(ConfidenceTier::high);
    auto borrowed = plain;
    borrowed.isBorrowed = true;
    auto fallback = plain;
    fallback.usedFallbackForUnavailable = true;
    const std::string dir = "/Users/me/Projects";
    return {
        {"SucceededProtected", JumpOutcome::succeeded(dir, entry("/a", "a.txt"), true), plain,
         std::nullopt, TriggerDecision::autoJump, true,
         "Auto-jumped to Projects · Filename protected", false, true},
        {"SucceededPlain", JumpOutcome::succeeded(dir, entry("/a"), false), plain, std::nullopt,
         TriggerDecision::autoJump, true, "Auto-jumped to Projects", false, true},
        {"SucceededFallback", JumpOutcome::succeeded(dir, entry("/a"), false), fallback,
         std::nullopt, TriggerDecision::autoJump, true,
         "Original folder unavailable — jumped to Projects", false, true},
        {"SucceededBorrowed", JumpOutcome::succeeded(dir, entry("/a"), false), borrowed,
         std::nullopt, TriggerDecision::autoJump, true,
         "Borrowed Open folder — auto-jumped to Projects", false, true},
        {"FilenameLost", JumpOutcome::succeeded(dir, entry("/a", "  report.pdf\n"), false), plain,
         std::nullopt, TriggerDecision::autoJump, true,
         "Switched to Projects, but filename “report.pdf” could not be restored — check before "
         "saving",
         true, false},
        {"BlankFilenameIsNoLoss", JumpOutcome::succeeded(dir, entry("/a", " \t"), false), plain,
         std::nullopt, TriggerDecision::autoJump, true, "Auto-jumped to Projects", false, true},
        {"NoUndoEntryNotCounted", JumpOutcome::succeeded(dir, std::nullopt, false), plain,
         entry("/b"), TriggerDecision::autoJump, true, "Auto-jumped to Projects", false, false},
        {"UnknownPreviousFolderNoUndo", JumpOutcome::succeeded(dir, entry(std::nullopt), false),
         plain, std::nullopt, TriggerDecision::autoJump, false, "Auto-jumped to Projects", false,
         true},
        {"TargetUnavailable", JumpOutcome::targetUnavailable("/Volumes/Gone/Work"), plain,
         std::nullopt, TriggerDecision::suggestOnly, false, "Folder unavailable: Work", true},
        {"Undone", JumpOutcome::undone("/Users/me/Downloads"), plain, entry("/c"),
         TriggerDecision::autoJump, true, std::nullopt, false, false},
        {"Failed", JumpOutcome::failed("Another folder jump is already in progress"), plain,
         std::nullopt, TriggerDecision::suggestOnly, false,
         "Auto-jump did not finish: Another folder jump is already in progress", true},
        {"Typing", JumpOutcome::cancelledUserTyping(), plain, std::nullopt,
         TriggerDecision::suggestOnly, false, "Typing detected — downgraded to suggestion", true},
        {"PanelGone", JumpOutcome::panelGone(), plain, std::nullopt, std::nullopt, false,
         std::nullopt, false, false},
    };
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoJumpOutcomes, ::testing::ValuesIn(outcomeRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- List cleaning ----

TEST(CoordinatorLists, ColdStartFoldersAreTheAvailableOnesInOrder) {
    FakeFileSystemProbe probe;
    probe.addDirectory("/Users/me/Downloads").addDirectory("/Users/me/Documents");
    const auto folders = Coordinator::coldStartRecentFolders(4, probe);
    ASSERT_EQ(folders.size(), 2U);
    EXPECT_EQ(folders[0].path, "/Users/me/Downloads");
    EXPECT_EQ(folders[1].path, "/Users/me/Documents");
    EXPECT_EQ(folders[0].source, FolderCandidate::Source::recent);
    EXPECT_EQ(folders[0].confidence, ConfidenceTier::low);
    EXPECT_EQ(Coordinator::coldStartRecentFolders(1, probe).size(), 1U);
    EXPECT_TRUE(Coordinator::coldStartRecentFolders(0, probe).empty());
}

TEST(CoordinatorLists, RecentsLeaveOutThePrimaryAndRepeatsUpToTheLimit) {
    FakeFileSystemProbe probe;
    const auto candidate = [](std::string path) {
        return FolderCandidate(std::move(path), "n", FolderCandidate::Source::recent,
                               ConfidenceTier::low, true);
    };
    const std::vector<FolderCandidate> recents{candidate("/Users/me/A/"), candidate("/Users/me/B"),
                                               candidate("/Users/me/B/"), candidate(""),
                                               candidate("/Users/me/C"),  candidate("/Users/me/D")};
    const auto cleaned =
        Coordinator::deduplicatedRecents(recents, candidate("/Users/me/A"), 2, probe);
    ASSERT_EQ(cleaned.size(), 2U);
    EXPECT_EQ(cleaned[0].path, "/Users/me/B");
    EXPECT_EQ(cleaned[1].path, "/Users/me/C");
}

TEST(CoordinatorLists, FavoritesSortByOrderAndKeepTheFirstOfAFolder) {
    FakeFileSystemProbe probe;
    const std::vector<FavoriteFolder> favorites{
        FavoriteFolder(Uuid(), "/Users/me/B", "b", 5, 0, probe),
        FavoriteFolder(Uuid(), "/Users/me/A/", "a-late", 3, 0, probe),
        FavoriteFolder(Uuid(), "/Users/me/A", "a", 1, 0, probe),
    };
    const auto cleaned = Coordinator::deduplicatedFavorites(favorites, probe);
    ASSERT_EQ(cleaned.size(), 2U);
    EXPECT_EQ(cleaned[0].displayName, "a");
    EXPECT_EQ(cleaned[1].displayName, "b");
    const std::vector<FinderWindowInfo> windows{
        {"/Users/me/A", "first", 2}, {"/Users/me/A/", "second", 1}, {"/Users/me/B", "b", 0}};
    const auto distinct = Coordinator::deduplicatedFinderWindows(windows, probe);
    ASSERT_EQ(distinct.size(), 2U);
    EXPECT_EQ(distinct[0].title, "first");
}

}  // namespace
}  // namespace wayrune
