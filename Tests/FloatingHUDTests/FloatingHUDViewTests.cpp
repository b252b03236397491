#include "FloatingHUD/Content/FloatingHUDView.hpp"

#include <set>

#include <gtest/gtest.h>

#include "FloatingHUD/Content/HUDLook.hpp"
#include "Support/Core/FakeFileSystemProbe.hpp"
#include "Support/Core/SequentialUuidGenerator.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/SymbolCatalog.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

FolderCandidate recent(const std::string& path, bool available = true) {
    return {path, std::nullopt, Source::recent, ConfidenceTier::low, available};
}

class FloatingHUDViewTest : public testing::Test {
protected:
    FloatingHUDViewTest() {
        probe.addDirectory("/Users/me/Projects").addDirectory("/Users/me/Desktop");
        state.panelID = SequentialUuidGenerator::uuidNumber(7);
        state.action = PanelActionType::save;
        state.contextLabel = "example.com";
        state.contextKey = ContextKey::domain("example.com");
        state.decision = TriggerDecision::autoJump;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            state.recentFolders.push_back(recent(std::string("/Users/me/") + name));
        }
    }

    // Everything a menu raises, in order.
    std::vector<HUDAction> raised;
    FloatingHUDView::ActionSink sink = [this](const HUDAction& action) {
        raised.push_back(action);
    };

    FakeFileSystemProbe probe;
    FloatingHUDView view{probe};
    HUDState state;
};

TEST_F(FloatingHUDViewTest, PlainAutoJumpStateHasFourChipsAndTheBolt) {
    const auto row = view.mainRow(state);
    EXPECT_TRUE(row.pills.empty());
    ASSERT_EQ(row.chips.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(row.chips[i].maxLabelWidth, 110);
        EXPECT_EQ(row.chips[i].id, "recent:" + state.recentFolders[i].path);
        EXPECT_EQ(row.chips[i].action,
                  HUDAction::jump(state.panelID, state.recentFolders[i].path, Source::recent));
    }
    EXPECT_EQ(row.chips[0].shortcutIndex, 1);
    EXPECT_EQ(row.chips[2].shortcutIndex, 3);
    EXPECT_EQ(row.chips[3].shortcutIndex, std::nullopt);
    EXPECT_EQ(row.chips[0].hover.preview,
              (HUDHoverPreview{"folder.fill", "~/a", "Click to jump · Alt+Super+1", false}));
    EXPECT_EQ(row.chips[3].hover.preview.trailingHint, "Click to jump");

    EXPECT_EQ(row.identity.symbolName, "globe");
    EXPECT_EQ(row.identity.badge, (HUDActionBadge{"Save", HUDColorRole::green}));
    EXPECT_EQ(row.identity.autoJumpTooltip, "High-confidence rule matched · Auto-jumped");
    EXPECT_EQ(row.identity.hover.preview,
              (HUDHoverPreview{"globe", "Current context: example.com", "Auto-jump", false}));
    EXPECT_TRUE(row.quickMenus.empty());
    EXPECT_EQ(row.hideButton.action, HUDAction::dismiss(state.panelID));
    EXPECT_EQ(row.hideButton.helpText, "Hide bar for this dialog");
}

TEST_F(FloatingHUDViewTest, PillsTakeARecentChipsPlace) {
    state.canUndo = true;
    state.canEnableWeChatOCR = true;
    auto row = view.mainRow(state);
    ASSERT_EQ(row.pills.size(), 2u);
    EXPECT_EQ(row.pills[0].id, "undo");
    EXPECT_EQ(row.pills[0].tint, HUDColorRole::orange);
    EXPECT_EQ(row.pills[0].action, HUDAction::undo(state.panelID));
    EXPECT_EQ(row.pills[1].id, "wechat-ocr");
    EXPECT_EQ(row.pills[1].action, HUDAction::openWeChatOCRSetup());
    EXPECT_EQ(row.pills[1].hover.preview.trailingHint, "Open Settings");
    ASSERT_EQ(row.chips.size(), 3u);
    EXPECT_EQ(row.chips[0].maxLabelWidth, 138);

    // A suggestion without a primary shows no pill yet still keeps the room.
    HUDState suggestion = state;
    suggestion.canUndo = false;
    suggestion.canEnableWeChatOCR = false;
    suggestion.decision = TriggerDecision::suggestOnly;
    row = view.mainRow(suggestion);
    EXPECT_TRUE(row.pills.empty());
    EXPECT_EQ(row.chips.size(), 3u);
    EXPECT_FALSE(row.identity.autoJumpTooltip);
}

TEST_F(FloatingHUDViewTest, SuggestionPillForAFinderWindowAndAnUnavailableFolder) {
    state.decision = TriggerDecision::suggestOnly;
    state.primary =
        FolderCandidate("/Users/me/b", "b", Source::finderWindow, ConfidenceTier::medium, true);
    auto row = view.mainRow(state);
    ASSERT_EQ(row.pills.size(), 1u);
    const auto& pill = row.pills[0];
    EXPECT_EQ(pill.id, "suggest:/Users/me/b");
    EXPECT_EQ(pill.title, "b");
    EXPECT_EQ(pill.symbolName, "macwindow");
    EXPECT_FALSE(pill.isDisabled);
    EXPECT_EQ(pill.action, HUDAction::jump(state.panelID, "/Users/me/b", Source::finderWindow));
    EXPECT_EQ(pill.hover.preview.trailingHint, "Open file manager window · Click to jump");
    // The recent chip of the same folder is the highlighted match.
    EXPECT_FALSE(row.chips[0].isHighlightedMatch);
    EXPECT_TRUE(row.chips[1].isHighlightedMatch);
    EXPECT_EQ(row.identity.hover.preview.pathText, "Remembered folder: ~/b");

    state.primary->isAvailable = false;
    state.primary->source = Source::rule;
    row = view.mainRow(state);
    EXPECT_EQ(row.pills[0].symbolName, "sparkles");
    EXPECT_TRUE(row.pills[0].isDisabled);
    EXPECT_EQ(row.pills[0].hover.preview, (HUDHoverPreview{"exclamationmark.triangle.fill", "~/b",
                                                           "Folder unavailable", true}));
}

TEST_F(FloatingHUDViewTest, UnavailableChipWarnsInItsOwnWords) {
    state.recentFolders[1].isAvailable = false;
    WayruneL10n::shared().setLanguage(AppLanguage::simplifiedChinese);
    const auto row = view.mainRow(state);
    WayruneL10n::shared().setLanguage(AppLanguage::system);
    EXPECT_EQ(row.chips[1].hover.preview,
              (HUDHoverPreview{"exclamationmark.triangle.fill", "~/b", "目录不可用", true}));
    EXPECT_EQ(row.chips[0].hover.preview.trailingHint, "点击跳转 · Alt+Super+1");
    EXPECT_EQ(row.identity.badge->text, "保存");
    EXPECT_EQ(HUDLook::chipSymbol(row.chips[1].folder), "exclamationmark.triangle.fill");
}

TEST_F(FloatingHUDViewTest, IdentityFollowsTheContext) {
    state.action = PanelActionType::unknown;
    state.decision = TriggerDecision::skip;
    state.contextKey.reset();
    state.contextLabel = "TextEdit";
    auto identity = view.contextIdentity(state);
    EXPECT_EQ(identity.symbolName, "app.fill");
    EXPECT_FALSE(identity.badge);
    EXPECT_FALSE(identity.autoJumpTooltip);
    EXPECT_EQ(identity.hover.preview,
              (HUDHoverPreview{"app.fill", "TextEdit", std::nullopt, false}));

    const std::vector<std::pair<AppCategory, std::string>> symbols{
        {AppCategory::instantMessaging, "bubble.left.and.bubble.right.fill"},
        {AppCategory::creative, "paintbrush.pointed.fill"},
        {AppCategory::office, "doc.text.fill"},
        {AppCategory::finder, "folder.fill"},
        {AppCategory::other, "app.fill"}};
    for (const auto& [category, symbol] : symbols) {
        state.contextKey = ContextKey::app("com.example.app", category);
        EXPECT_EQ(FloatingHUDView::contextSymbol(state), symbol) << toText(category);
    }
    state.action = PanelActionType::open;
    EXPECT_EQ(view.contextIdentity(state).badge, (HUDActionBadge{"Open", HUDColorRole::blue}));
}

TEST_F(FloatingHUDViewTest, QuickMenusListWindowsAndFavouritesInTheirOrder) {
    EXPECT_TRUE(view.quickMenus(state).empty());
    state.finderWindows = {{"/Users/me/Desktop", "", 2},
                           {"/Users/me/Projects", "Projects — work", 1},
                           {"/Users/me/gone", "Gone", 1}};
    state.favorites = {
        FavoriteFolder(SequentialUuidGenerator::uuidNumber(1), "/Users/me/Projects", "P", 5, 0,
                       probe),
        FavoriteFolder(SequentialUuidGenerator::uuidNumber(2), "/Users/me/Desktop", "D", 5, 0,
                       probe),
        FavoriteFolder(SequentialUuidGenerator::uuidNumber(3), "/Users/me/gone", "G", 1, 0, probe)};
    const auto menus = view.quickMenus(state);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].title, "3");
    EXPECT_EQ(menus[0].symbolName, "macwindow");
    EXPECT_EQ(menus[1].title, std::nullopt);
    EXPECT_EQ(menus[1].helpText, "Favorite folders (click to jump)");

    const auto windows = view.menuEntries(HUDMenuKind::finderWindows, state, sink);
    ASSERT_EQ(windows.size(), 3u);
    // Stable by index: the two windows at 1 keep their order; an empty title shows the
    // folder's name; an unreadable folder is greyed.
    EXPECT_EQ(windows[0].asItem()->title, "Projects — work");
    EXPECT_EQ(windows[1].asItem()->title, "Gone");
    EXPECT_FALSE(windows[1].asItem()->isEnabled);
    EXPECT_EQ(windows[2].asItem()->title, "Desktop");
    EXPECT_EQ(windows[2].asItem()->subtitle, "~/Desktop");
    EXPECT_EQ(windows[2].asItem()->symbolName, "folder");
    windows[0].asItem()->action();

    const auto favorites = view.menuEntries(HUDMenuKind::favorites, state, sink);
    ASSERT_EQ(favorites.size(), 3u);
    EXPECT_EQ(favorites[0].asItem()->title, "G");
    EXPECT_EQ(favorites[1].asItem()->title, "P");
    EXPECT_EQ(favorites[2].asItem()->title, "D");
    favorites[2].asItem()->action();

    EXPECT_EQ(raised,
              (std::vector<HUDAction>{
                  HUDAction::jump(state.panelID, "/Users/me/Projects", Source::finderWindow),
                  HUDAction::jump(state.panelID, "/Users/me/Desktop", Source::favorite)}));
}

TEST_F(FloatingHUDViewTest, RuleActionsFollowTheKeyAndThePromotion) {
    state.canPromoteToPathPrefix = true;
    auto entries = view.ruleActionEntries(state, sink);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_TRUE(entries[0].asItem()->isEnabled);
    EXPECT_EQ(entries[1].asItem()->subtitle, "example.com");  // the key's value
    EXPECT_TRUE(entries[3].isSeparator());
    EXPECT_TRUE(entries[4].asItem()->isDestructive);
    EXPECT_TRUE(entries[5].isSeparator());
    EXPECT_EQ(entries[6].asItem()->subtitle,
              "Sends app name, bundle ID and versions only (no URLs or file paths)");
    for (const auto& entry : entries) {
        if (const auto* item = entry.asItem()) {
            item->action();
        }
    }
    const auto id = state.panelID;
    EXPECT_EQ(raised,
              (std::vector<HUDAction>{
                  HUDAction::pinCurrent(id), HUDAction::promoteToPathPrefix(id, "example.com"),
                  HUDAction::addCurrentToFavorites(id), HUDAction::ignoreContext(id),
                  HUDAction::reportCompatibility(id), HUDAction::openSettings()}));

    state.suggestedPathPrefix = "example.com/docs";
    EXPECT_EQ(view.ruleActionEntries(state, sink)[1].asItem()->subtitle, "example.com/docs");

    state.contextKey.reset();
    state.canPromoteToPathPrefix = false;
    entries = view.ruleActionEntries(state, sink);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_FALSE(entries[0].asItem()->isEnabled);
    EXPECT_FALSE(entries[3].asItem()->isEnabled);
    EXPECT_EQ(entries[3].asItem()->subtitle, "Private or unrecognized contexts are not recorded");
}

TEST_F(FloatingHUDViewTest, OutsideTextIsPassedThroughUnchanged) {
    const std::string name = "R&D <b>x</b>";
    state.contextLabel = name;
    state.recentFolders = {
        FolderCandidate("/Users/me/" + name, name, Source::recent, ConfidenceTier::low, true)};
    const auto row = view.mainRow(state);
    EXPECT_EQ(row.identity.label, name);
    EXPECT_EQ(row.chips[0].folder.displayName, name);
    EXPECT_EQ(row.chips[0].hover.preview.pathText, "~/" + name);
}

// Collects every symbol name the row, its previews and its menus can emit.
TEST_F(FloatingHUDViewTest, EverySymbolTheBarDrawsIsInTheCatalogue) {
    std::set<std::string> symbols{"checkmark.circle.fill", "exclamationmark.triangle.fill",
                                  "folder.fill", "bolt.fill"};
    std::vector<HUDState> states;
    for (auto category :
         {AppCategory::browser, AppCategory::instantMessaging, AppCategory::creative,
          AppCategory::office, AppCategory::finder, AppCategory::other}) {
        HUDState s = state;
        s.contextKey = ContextKey::app("com.example.app", category);
        states.push_back(s);
    }
    HUDState full = state;
    full.contextKey.reset();
    full.canUndo = full.canEnableWeChatOCR = full.canPromoteToPathPrefix = true;
    full.decision = TriggerDecision::suggestOnly;
    full.primary = recent("/Users/me/a");
    full.finderWindows = {{"/Users/me/a", "a", 0}};
    full.favorites = {
        FavoriteFolder(SequentialUuidGenerator::uuidNumber(1), "/Users/me/a", "a", 0, 0, probe)};
    full.recentFolders[0].isAvailable = false;
    states.push_back(full);
    full.primary->source = Source::finderWindow;
    full.primary->isAvailable = false;
    states.push_back(full);

    for (const auto& s : states) {
        const auto row = view.mainRow(s);
        symbols.insert(row.identity.symbolName);
        symbols.insert(row.identity.hover.preview.symbolName);
        for (const auto& pill : row.pills) {
            symbols.insert(pill.symbolName);
            symbols.insert(pill.hover.preview.symbolName);
        }
        for (const auto& chip : row.chips) {
            symbols.insert(HUDLook::chipSymbol(chip.folder));
            symbols.insert(chip.hover.preview.symbolName);
        }
        auto menus = row.quickMenus;
        menus.push_back(row.ruleMenu);
        for (const auto& menu : menus) {
            symbols.insert(menu.symbolName);
            for (const auto& entry : view.menuEntries(menu.kind, s, sink)) {
                if (const auto* item = entry.asItem(); item && item->symbolName) {
                    symbols.insert(*item->symbolName);
                }
            }
        }
        symbols.insert(row.hideButton.symbolName);
    }
    EXPECT_GE(symbols.size(), 20u);
    for (const auto& symbol : symbols) {
        EXPECT_NE(SymbolCatalog::find(symbol), nullptr) << symbol;
    }
}

}  // namespace
}  // namespace wayrune
