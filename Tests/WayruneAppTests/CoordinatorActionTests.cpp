// The bar's actions: manual jump and undo, pin, promote, ignore, favourites, dismiss and
// the compatibility report.

#include <gtest/gtest.h>

#include "Support/WayruneApp/CoordinatorHarness.hpp"

namespace wayrune {
namespace {

const std::string reports = "/Users/me/Reports";

UndoEntry undoFrom(std::optional<std::string> previous, std::optional<std::string> filename = {}) {
    UndoEntry undo;
    undo.previousDirectory = std::move(previous);
    undo.jumpedTo = reports;
    if (filename) {
        undo.filename = FilenameSnapshot{*filename, 0, 0, 0, false};
    }
    return undo;
}

struct ActionTest : ::testing::Test {
    ActionTest() {
        h.provider.capture.returns(h.browserSnapshot());
        h.memory.resolveReply.returns(CoordinatorHarness::matched(
            "/Users/me/Projects", ConfidenceTier::medium, PanelActionType::save,
            SequentialUuidGenerator::uuidNumber(77)));
    }

    // A running coordinator with the focused dialog's bar on screen.
    void openDialog() {
        if (!h.coordinator) {
            h.makeRunning();
        }
        h.appear(h.panel());
        h.settle();
        ASSERT_TRUE(h.hud.isVisible());
    }
    void perform(const HUDAction& action) {
        h.hud.perform(action);
        h.settle();
    }
    std::optional<std::string> status() const { return h.hudState()->statusMessage; }
    bool warning() const { return h.hudState()->statusIsWarning; }

    const Uuid id = CoordinatorHarness::panelID();
    CoordinatorHarness h;
};

// ---- Manual jump ----

struct JumpCase {
    const char* name;
    JumpOutcome outcome;
    std::string status;
    bool warning;
    bool counted;
    bool canUndo;
};

class ManualJump : public ActionTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ManualJump, OutcomeBecomesTheStatus) {
    const auto& row = GetParam();
    openDialog();
    h.bridge.userTyping = true;  // a jump the user asked for goes ahead anyway
    h.bridge.jumps.returns(row.outcome);
    h.bridge.undoEntries[id] = undoFrom("/Users/me/Old");
    perform(HUDAction::jump(id, reports + "/", FolderCandidate::Source::recent));
    ASSERT_EQ(h.bridge.jumpCalls.size(), 1U);
    EXPECT_EQ(h.bridge.jumpCalls[0], (FakePanelBridge::JumpCall{id, reports, true, false}));
    EXPECT_EQ(status(), row.status);
    EXPECT_EQ(warning(), row.warning);
    EXPECT_EQ(h.store->manualJumpsCount.get(), row.counted ? 1 : 0);
    EXPECT_EQ(h.hudState()->canUndo, row.canUndo);
    EXPECT_EQ(h.hud.currentState(), h.hudState());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ManualJump,
    ::testing::Values(
        JumpCase{"Protected", JumpOutcome::succeeded(reports, undoFrom("/a", "x.txt"), true),
                 "Jumped to Reports · Filename protected", false, true, true},
        JumpCase{"NameLost", JumpOutcome::succeeded(reports, undoFrom("/a", " x.txt "), false),
                 "Switched to Reports, but filename “x.txt” could not be restored — check before "
                 "saving",
                 true, true, true},
        JumpCase{"BlankName", JumpOutcome::succeeded(reports, undoFrom("/a", "  "), false),
                 "Jumped to Reports", false, true, true},
        JumpCase{"AlreadyThere", JumpOutcome::succeeded(reports, std::nullopt, false),
                 "Jumped to Reports", false, false, true},
        JumpCase{"PreviousUnknown", JumpOutcome::succeeded(reports, undoFrom(std::nullopt), false),
                 "Jumped to Reports", false, true, false},
        JumpCase{"Unavailable", JumpOutcome::targetUnavailable(""), "Folder unavailable: ", true,
                 false, false},
        JumpCase{"Undone", JumpOutcome::undone("/Users/me/Old"), "Reverted to Old", false, false,
                 true},
        JumpCase{"Failed", JumpOutcome::failed("Another folder jump is already in progress"),
                 "Jump failed: Another folder jump is already in progress", true, false, false},
        JumpCase{"Typing", JumpOutcome::cancelledUserTyping(), "Typing detected — jump cancelled",
                 true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, JumpProtectionIsTheSettingAtTheMomentOfTheChoice) {
    openDialog();
    h.bridge.jumps.hold();
    perform(HUDAction::jump(id, reports, FolderCandidate::Source::recent));
    h.changeSettings([](AppSettings& s) { s.protectFilename = false; });
    h.bridge.jumps.resolveNext(JumpOutcome::succeeded(reports, undoFrom("/a"), false));
    h.settle();
    EXPECT_TRUE(h.bridge.jumpCalls.back().protectFilename);
}

TEST_F(ActionTest, AJumpForAGoneDialogIsDroppedAndPanelGoneHidesTheBar) {
    h.makeRunning();
    perform(HUDAction::jump(id, reports, FolderCandidate::Source::recent));
    EXPECT_TRUE(h.bridge.jumpCalls.empty());

    openDialog();
    h.bridge.jumps.returns(JumpOutcome::panelGone());
    perform(HUDAction::jump(id, reports, FolderCandidate::Source::recent));
    EXPECT_FALSE(h.hud.isVisible());

    h.hud.shows.clear();
    openDialog();
    h.bridge.jumps.hold();
    perform(HUDAction::jump(id, reports, FolderCandidate::Source::recent));
    h.bridge.emit(PanelEvent::dismissed(id, false, std::nullopt));
    h.settle();
    const std::size_t hides = h.hud.hideCalls;
    h.bridge.jumps.resolveNext(JumpOutcome::panelGone());
    h.settle();
    EXPECT_EQ(h.hud.hideCalls, hides);
}

// ---- Undo ----

struct UndoCase {
    const char* name;
    JumpOutcome outcome;
    std::string status;
    bool warning;
};

class Undo : public ActionTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(Undo, OutcomeBecomesTheStatus) {
    openDialog();
    h.bridge.undos.returns(GetParam().outcome);
    perform(HUDAction::undo(id));
    EXPECT_EQ(status(), GetParam().status);
    EXPECT_EQ(warning(), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Undo,
    ::testing::Values(UndoCase{"Undone", JumpOutcome::undone("/Users/me/Downloads"),
                               "Undone — back to Downloads", false},
                      UndoCase{"NothingToUndo", JumpOutcome::failed("nothing to undo"),
                               "Undo failed: nothing to undo", true},
                      UndoCase{"PreviousGone", JumpOutcome::targetUnavailable("/Volumes/X/Old"),
                               "Previous folder unavailable: Old", true},
                      UndoCase{"Typing", JumpOutcome::cancelledUserTyping(),
                               "Typing detected — undo paused", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, UndoInChineseUsesTheChinesePrefix) {
    openDialog();
    WayruneL10n::shared().setOverride(AppLanguage::simplifiedChinese);
    h.bridge.undos.returns(JumpOutcome::failed("无法获知跳转前目录"));
    perform(HUDAction::undo(id));
    EXPECT_EQ(status(), "撤销失败：无法获知跳转前目录");
    WayruneL10n::shared().setOverride(AppLanguage::english);
}

// ---- Pin ----

TEST_F(ActionTest, PinStoresTheBarKeyAndReportsTheFolder) {
    openDialog();
    perform(HUDAction::pinCurrent(id));
    ASSERT_EQ(h.memory.pinFolderCalls.size(), 1U);
    EXPECT_EQ(h.memory.pinFolderCalls[0].folderPath, "/Users/me/Downloads");
    EXPECT_EQ(h.memory.pinFolderCalls[0].key, ContextKey::domain("docs.example.com"));
    EXPECT_EQ(h.memory.pinFolderCalls[0].action, PanelActionType::save);
    EXPECT_EQ(status(), "Pinned folder: Downloads");

    h.memory.pinFolderReply.throws(
        WayruneError::invalidInput("Directory is unavailable or ignored"));
    perform(HUDAction::pinCurrent(id));
    EXPECT_EQ(
        status(),
        "Pin failed: " + SettingsStore::formatError(std::make_exception_ptr(
                             WayruneError::invalidInput("Directory is unavailable or ignored"))));
    EXPECT_TRUE(warning());
}

TEST_F(ActionTest, PinRefusesWhatCannotBePinned) {
    auto privatePage = h.browserSnapshot();
    privatePage.isPrivate = true;
    h.provider.capture.returns(privatePage);
    openDialog();
    perform(HUDAction::pinCurrent(id));
    EXPECT_EQ(status(), "Current context cannot be pinned");

    h.provider.capture.returns(h.browserSnapshot());
    h.appear(h.panel(1, PanelActionType::save, std::nullopt));
    h.settle();
    perform(HUDAction::pinCurrent(id));
    EXPECT_EQ(status(), "Could not read current dialog folder");
    EXPECT_TRUE(h.memory.pinFolderCalls.empty());
}

// In safe mode the store is a throw-away database: a write would be lost while the bar
// said it was kept.
TEST_F(ActionTest, SafeModeWriteActionsMakeNoStoreCall) {
    h.storageDegraded = true;
    openDialog();
    for (const auto& action : {HUDAction::pinCurrent(id), HUDAction::ignoreContext(id),
                               HUDAction::addCurrentToFavorites(id),
                               HUDAction::promoteToPathPrefix(id, "docs.example.com/guide")}) {
        perform(action);
        EXPECT_EQ(status(), "Storage safe mode · Changes are not saved to protect your rules");
        EXPECT_TRUE(warning());
    }
    EXPECT_TRUE(h.memory.pinFolderCalls.empty());
    EXPECT_TRUE(h.memory.addedBlacklistEntries.empty());
    EXPECT_TRUE(h.memory.addedFavorites.empty());
    EXPECT_TRUE(h.memory.promoteCalls.empty());
    EXPECT_TRUE(h.memory.upsertedRules.empty());
}

// ---- Promote ----

TEST_F(ActionTest, PromotingADomainRuleMovesItToTheDialogsFolder) {
    MemoryRule promoted;
    promoted.folderPath = "/Users/me/Projects";
    h.memory.promoteReply.returns(promoted);
    openDialog();
    h.store->isSettingsWindowOpen = true;
    perform(HUDAction::promoteToPathPrefix(id, "https://Docs.Example.com/guide"));
    ASSERT_EQ(h.memory.promoteCalls.size(), 1U);
    EXPECT_EQ(h.memory.promoteCalls[0].ruleID, SequentialUuidGenerator::uuidNumber(77));
    EXPECT_EQ(h.memory.promoteCalls[0].prefix, "docs.example.com/guide");
    ASSERT_EQ(h.memory.upsertedRules.size(), 1U);
    EXPECT_EQ(h.memory.upsertedRules[0].folderPath, "/Users/me/Downloads");
    const auto state = h.hudState();
    EXPECT_EQ(state->contextLabel, "docs.example.com/guide");
    EXPECT_EQ(state->contextKey, ContextKey::urlPathPrefix("docs.example.com/guide"));
    EXPECT_FALSE(state->canPromoteToPathPrefix);
    EXPECT_EQ(state->statusMessage, "Promoted to path-prefix rule: docs.example.com/guide");
    EXPECT_NE(std::find(h.memory.calls.begin(), h.memory.calls.end(), "allRules"),
              h.memory.calls.end());
}

TEST_F(ActionTest, PromotingWithoutADomainRuleCreatesAPinnedPrefixRule) {
    auto borrowed = CoordinatorHarness::matched("/Users/me/Projects", ConfidenceTier::low);
    borrowed.isBorrowed = true;
    h.memory.resolveReply.returns(borrowed);
    openDialog();
    perform(HUDAction::promoteToPathPrefix(id, "docs.example.com"));
    EXPECT_TRUE(h.memory.upsertedRules.empty()) << "a bare host is not a path prefix";
    perform(HUDAction::promoteToPathPrefix(id, "docs.example.com/guide"));
    EXPECT_TRUE(h.memory.promoteCalls.empty());
    ASSERT_EQ(h.memory.upsertedRules.size(), 1U);
    const MemoryRule& rule = h.memory.upsertedRules[0];
    EXPECT_TRUE(rule.isPinned);
    EXPECT_EQ(rule.hitCount, 1);
    EXPECT_EQ(rule.folderPath, "/Users/me/Downloads");
    EXPECT_EQ(rule.contextKey, ContextKey::urlPathPrefix("docs.example.com/guide"));
}

TEST_F(ActionTest, ARefusedPromotionKeepsTheBar) {
    h.memory.promoteReply.throws(WayruneError::invalidInput("prefix host outside rule host"));
    openDialog();
    const auto before = h.hudState();
    perform(HUDAction::promoteToPathPrefix(id, "docs.example.com/guide"));
    EXPECT_EQ(status()->rfind("Promote failed: ", 0), 0U);
    EXPECT_TRUE(warning());
    EXPECT_EQ(h.hudState()->contextLabel, before->contextLabel);
    EXPECT_TRUE(h.hudState()->canPromoteToPathPrefix);
}

// ---- Ignore ----

TEST_F(ActionTest, IgnoringADomainBlacklistsItAndClosesTheBar) {
    openDialog();
    perform(HUDAction::ignoreContext(id));
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].kind, BlacklistEntry::Kind::domain);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].value, "docs.example.com");
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].scope, "");
    EXPECT_FALSE(h.hud.isVisible());
    EXPECT_TRUE(h.coordinator->sessions().find(id)->hudDismissedByUser);
    EXPECT_NE(std::find(h.memory.calls.begin(), h.memory.calls.end(), "blacklist"),
              h.memory.calls.end());
}

TEST_F(ActionTest, IgnoringAPromotedBarBlacklistsThePrefixKey) {
    openDialog();
    h.memory.promoteReply.returns(MemoryRule{});
    perform(HUDAction::promoteToPathPrefix(id, "docs.example.com/guide"));
    perform(HUDAction::ignoreContext(id));
    ASSERT_EQ(h.memory.addedBlacklistEntries.size(), 1U);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].kind, BlacklistEntry::Kind::contextKey);
    EXPECT_EQ(h.memory.addedBlacklistEntries[0].value, "urlPathPrefix||docs.example.com/guide");
}

TEST_F(ActionTest, ABrowserWithoutASiteIsNeverIgnoredWhole) {
    auto keyless = h.browserSnapshot();
    keyless.primaryKey = ContextKey::app("com.google.Chrome", AppCategory::browser);
    h.provider.capture.returns(keyless);
    openDialog();
    perform(HUDAction::ignoreContext(id));
    EXPECT_EQ(status(), "No specific context — whole app was not ignored");
    EXPECT_TRUE(h.memory.addedBlacklistEntries.empty());
}

TEST_F(ActionTest, ARefusedIgnoreSaysSoAndKeepsTheBar) {
    h.memory.addBlacklistEntryReply.throws(WayruneError::invalidInput("empty value"));
    openDialog();
    perform(HUDAction::ignoreContext(id));
    EXPECT_EQ(status()->rfind("Ignore failed: ", 0), 0U);
    EXPECT_TRUE(warning());
    EXPECT_TRUE(h.hud.isVisible());
}

// ---- Favourites ----

TEST_F(ActionTest, AddingTheCurrentFolderToFavorites) {
    h.memory.favoritesReply.returns({FavoriteFolder(Uuid(), "/Users/me/Photos", "Photos", 0, 0),
                                     FavoriteFolder(Uuid(), "/Users/me/Reports", "Reports", 5, 0)});
    openDialog();
    perform(HUDAction::addCurrentToFavorites(id));
    ASSERT_EQ(h.memory.addedFavorites.size(), 1U);
    EXPECT_EQ(h.memory.addedFavorites[0].path, "/Users/me/Downloads");
    EXPECT_EQ(h.memory.addedFavorites[0].displayName, "Downloads");
    EXPECT_EQ(h.memory.addedFavorites[0].sortOrder, 6);
    EXPECT_EQ(status(), "Added to Favorites: Downloads");

    h.memory.favoritesReply.returns({FavoriteFolder(Uuid(), "/Users/me/Downloads/", "D", 0, 0)});
    perform(HUDAction::addCurrentToFavorites(id));
    EXPECT_EQ(status(), "Folder is already in Favorites");
    EXPECT_EQ(h.memory.addedFavorites.size(), 1U);
}

TEST_F(ActionTest, AFailedRereadAfterAddingReportsTheFailure) {
    openDialog();
    h.memory.favoritesReply.thenReturns({});
    h.memory.favoritesReply.thenThrows(WayruneError::storage("locked"));
    const std::size_t callsBefore = h.memory.calls.size();
    perform(HUDAction::addCurrentToFavorites(id));
    EXPECT_EQ(h.memory.addedFavorites.size(), 1U);
    EXPECT_EQ(status()->rfind("Failed to add favorite: ", 0), 0U);
    EXPECT_TRUE(warning());
    // The settings store was not asked to reload (it would read the blacklist).
    EXPECT_EQ(std::count(h.memory.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore),
                         h.memory.calls.end(), "blacklist"),
              0);
}

// ---- Dismiss ----

TEST_F(ActionTest, DismissHidesTheBarForGoodButKeepsTheDialog) {
    openDialog();
    perform(HUDAction::dismiss(id));
    EXPECT_FALSE(h.hud.isVisible());
    const auto* session = h.coordinator->sessions().find(id);
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->hudDismissedByUser);
    h.changeSettings([](AppSettings& s) { s.hudEdge = AppSettings::HUDEdge::bottom; });
    EXPECT_FALSE(h.hud.isVisible());
}

// ---- Compatibility report ----

TEST_F(ActionTest, TheReportOpensAMailDraftWithoutAnyContext) {
    openDialog();
    perform(HUDAction::reportCompatibility(id));
    ASSERT_EQ(h.workspace.openedURLs.size(), 1U);
    const std::string& url = h.workspace.openedURLs[0];
    EXPECT_EQ(url.rfind("mailto:support@wayrune.app?subject=Wayrune%20Compatibility%3A%20Google%"
                        "20Chrome%20%28com.google.Chrome%29&body=",
                        0),
              0U)
        << url;
    EXPECT_NE(url.find("Capture%20Method%3A%20appleEvents"), std::string::npos);
    EXPECT_EQ(url.find("docs.example"), std::string::npos);
    EXPECT_EQ(url.find("Downloads"), std::string::npos);
    EXPECT_EQ(status(), "Opened mail draft (no URLs or paths included)");
    EXPECT_FALSE(h.clipboard.content);
}

TEST_F(ActionTest, WithoutAMailProgramTheReportGoesToTheClipboard) {
    h.workspace.opensURLs = false;
    openDialog();
    perform(HUDAction::reportCompatibility(id));
    ASSERT_TRUE(h.clipboard.content);
    EXPECT_EQ(*h.clipboard.content,
              "Wayrune Compatibility Feedback (no URLs or file paths included):\n"
              "- Wayrune Version: 1.4.0\n"
              "- Linux Version: TestOS 1.0\n"
              "- Host App: Google Chrome (com.google.Chrome)\n"
              "- Dialog Action: save\n"
              "- Capture Method: appleEvents\n"
              "\n"
              "What happened:");
    EXPECT_EQ(status(), "Copied privacy-safe report to clipboard (support@wayrune.app)");
}

// The clipboard can refuse; saying "copied" then would send the user off with nothing.
TEST_F(ActionTest, AFailedClipboardWriteIsReported) {
    h.workspace.opensURLs = false;
    h.clipboard.works = false;
    openDialog();
    perform(HUDAction::reportCompatibility(id));
    EXPECT_EQ(h.clipboard.writes, 1);
    EXPECT_EQ(status()->find("Copied"), std::string::npos);
    EXPECT_TRUE(warning());
}

TEST(CompatibilityReport, AGoneDialogGivesThePlaceholders) {
    const auto report = WayruneCoordinator::makeCompatibilityReport("2.0", "OS", nullptr);
    EXPECT_NE(report.body.find("- Host App: unknown (unknown)"), std::string::npos);
    EXPECT_NE(report.body.find("- Dialog Action: unknown"), std::string::npos);
    EXPECT_NE(report.body.find("- Capture Method: none"), std::string::npos);
    EXPECT_EQ(report.subject, "Wayrune Compatibility: unknown (unknown)");
}

TEST(CompatibilityReport, AmpersandsAndNonASCIIAreEscapedInTheLink) {
    WayruneCoordinator::ActivePanelSession session;
    session.panelInfo.host = HostAppInfo{"com.example.tom", "Tom & Jerry 编辑器", 1};
    session.panelInfo.action = PanelActionType::open;
    const auto report = WayruneCoordinator::makeCompatibilityReport("2.0", "OS", &session);
    const auto url = WayruneCoordinator::compatibilityMailtoURL("help@example.com", report);
    EXPECT_NE(url.find("Tom%20%26%20Jerry%20%E7%BC%96"), std::string::npos) << url;
    EXPECT_EQ(url.find(" "), std::string::npos);
    EXPECT_NE(url.find("%0A"), std::string::npos);
}

}  // namespace
}  // namespace wayrune
