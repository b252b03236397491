#include "FloatingHUD/Content/FloatingHUDView.hpp"

#include <algorithm>
#include <set>

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/CategorySymbol.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {
namespace {

using Source = FolderCandidate::Source;

HUDActionBadge actionBadge(PanelActionType action) {
    if (action == PanelActionType::open) {
        return {L10n("Open", "打开"), HUDColorRole::blue};
    }
    return {L10n("Save", "保存"), HUDColorRole::green};
}

std::function<void()> raising(const FloatingHUDView::ActionSink& sink, HUDAction action) {
    return [sink, action = std::move(action)] {
        if (sink) {
            sink(action);
        }
    };
}

}  // namespace

FloatingHUDView::FloatingHUDView(const FileSystemProbe& probe) : probe_(probe) {}

std::string FloatingHUDView::contextSymbol(const HUDState& state) {
    const AppCategory category = state.contextKey ? state.contextKey->category : AppCategory::other;
    return std::string(categorySymbol(category));
}

int FloatingHUDView::chipLimit(const HUDState& state) {
    // The test is on the flags, not on the pills drawn: a suggestion without a primary
    // still keeps room for one.
    const bool mayShowPill =
        state.canUndo || state.decision == TriggerDecision::suggestOnly || state.canEnableWeChatOCR;
    return mayShowPill ? 3 : 4;
}

double FloatingHUDView::chipLabelWidth(std::size_t chipCount) {
    return chipCount < 4 ? 138 : 110;
}

std::string FloatingHUDView::promotionPrefix(const HUDState& state) {
    if (state.suggestedPathPrefix) {
        return *state.suggestedPathPrefix;
    }
    if (state.contextKey) {
        return state.contextKey->value;
    }
    return state.contextLabel;
}

bool FloatingHUDView::isHighlightedMatch(const HUDState& state,
                                         const FolderCandidate& folder) const {
    return state.primary && PathUtilities::normalizeDirectory(state.primary->path, probe_) ==
                                PathUtilities::normalizeDirectory(folder.path, probe_);
}

HUDRowDescription FloatingHUDView::mainRow(const HUDState& state) const {
    auto strip = folderStrip(state);
    auto trailing = trailingControls(state);
    return {contextIdentity(state), std::move(strip.pills),       std::move(strip.chips),
            quickMenus(state),      std::move(trailing.ruleMenu), std::move(trailing.hideButton)};
}

HUDContextIdentity FloatingHUDView::contextIdentity(const HUDState& state) const {
    HUDContextIdentity identity;
    identity.symbolName = contextSymbol(state);
    identity.label = state.contextLabel;
    if (state.action != PanelActionType::unknown) {
        identity.badge = actionBadge(state.action);
    }
    const bool autoJumped = state.decision == TriggerDecision::autoJump;
    if (autoJumped) {
        identity.autoJumpTooltip =
            L10n("High-confidence rule matched · Auto-jumped", "高置信度规则命中 · 自动跳转");
    }

    std::string pathText;
    if (state.primary) {
        pathText = L10n("Remembered folder: ", "记忆目录：") +
                   PathUtilities::abbreviatingHome(state.primary->path, probe_);
    } else if (state.contextKey) {
        pathText = L10n("Current context: ", "当前上下文：") + state.contextKey->displayLabel();
    } else {
        pathText = state.contextLabel;
    }
    std::optional<std::string> hint;
    if (autoJumped) {
        hint = L10n("Auto-jump", "自动跳转");
    }
    identity.hover = {"context",
                      {identity.symbolName, std::move(pathText), std::move(hint), false}};
    return identity;
}

HUDPill FloatingHUDView::suggestionPill(const HUDState& state,
                                        const FolderCandidate& primary) const {
    const bool fromFinder = primary.source == Source::finderWindow;
    HUDHoverPreview preview;
    preview.pathText = PathUtilities::abbreviatingHome(primary.path, probe_);
    if (primary.isAvailable) {
        preview.symbolName = "folder.fill";
        preview.trailingHint =
            fromFinder ? L10n("Open " + PlatformWords::fileManager() + " window · Click to jump",
                              "当前" + PlatformWords::fileManager() + "窗口 · 点击前往")
                       : L10n("Suggested folder · Click to jump", "建议目录 · 点击前往");
    } else {
        preview.symbolName = "exclamationmark.triangle.fill";
        preview.trailingHint = L10n("Folder unavailable", "目录暂不可用");
        preview.isWarning = true;
    }
    const std::string id = "suggest:" + primary.path;
    return HUDPill{id,
                   primary.displayName,
                   fromFinder ? "macwindow" : "sparkles",
                   HUDColorRole::accent,
                   true,
                   !primary.isAvailable,
                   HUDAction::jump(state.panelID, primary.path, primary.source),
                   {id, std::move(preview)}};
}

HUDChip FloatingHUDView::chip(const HUDState& state, const FolderCandidate& folder,
                              std::size_t position, std::size_t chipCount, std::string id) const {
    std::optional<int> shortcut;
    if (position < 3) {
        shortcut = static_cast<int>(position) + 1;
    }
    HUDHoverPreview preview;
    preview.pathText = PathUtilities::abbreviatingHome(folder.path, probe_);
    if (folder.isAvailable) {
        preview.symbolName = "folder.fill";
        preview.trailingHint =
            shortcut ? L10n("Click to jump · ", "点击跳转 · ") + PlatformWords::shortcut(*shortcut)
                     : L10n("Click to jump", "点击跳转");
    } else {
        preview.symbolName = "exclamationmark.triangle.fill";
        preview.trailingHint = L10n("Folder unavailable", "目录不可用");
        preview.isWarning = true;
    }
    return HUDChip{id,
                   folder,
                   shortcut,
                   chipLabelWidth(chipCount),
                   isHighlightedMatch(state, folder),
                   HUDAction::jump(state.panelID, folder.path, folder.source),
                   {id, std::move(preview)}};
}

FloatingHUDView::FolderStrip FloatingHUDView::folderStrip(const HUDState& state) const {
    FolderStrip strip;
    if (state.canUndo) {
        strip.pills.push_back(HUDPill{
            "undo",
            L10n("Undo", "撤销"),
            "arrow.uturn.backward",
            HUDColorRole::orange,
            true,
            false,
            HUDAction::undo(state.panelID),
            {"undo",
             {"arrow.uturn.backward",
              L10n("Revert last jump and return to previous folder", "撤回刚才的跳转并返回原目录"),
              L10n("Click to undo", "点击撤销"), false}}});
    }
    if (state.canEnableWeChatOCR) {
        strip.pills.push_back(HUDPill{
            "wechat-ocr",
            L10n("Enable Chat OCR", "开启会话顶栏识别"),
            "text.viewfinder",
            HUDColorRole::accent,
            true,
            false,
            HUDAction::openWeChatOCRSetup(),
            {"wechat-ocr",
             {"text.viewfinder",
              L10n("Turn on opt-in on-device header OCR to remember folders per WeChat / WeCom / "
                   "Lark chat",
                   "开启按需本地顶栏 OCR，按不同微信 / 企微 / 飞书聊天对象独立记忆目录"),
              L10n("Open Settings", "前往开启"), false}}});
    }
    if (state.decision == TriggerDecision::suggestOnly && state.primary) {
        strip.pills.push_back(suggestionPill(state, *state.primary));
    }
    const std::size_t count =
        std::min(state.recentFolders.size(), static_cast<std::size_t>(chipLimit(state)));
    // A folder listed twice still gets a chip, and an identifier, of its own: the toolkit
    // finds each element's widget by identifier.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& folder = state.recentFolders[i];
        std::string id = "recent:" + folder.path;
        for (int repeat = 2; !ids.insert(id).second; ++repeat) {
            id = "recent:" + folder.path + "#" + std::to_string(repeat);
        }
        strip.chips.push_back(chip(state, folder, i, count, std::move(id)));
    }
    return strip;
}

std::vector<HUDMenuButtonDescription> FloatingHUDView::quickMenus(const HUDState& state) const {
    std::vector<HUDMenuButtonDescription> menus;
    if (!state.finderWindows.empty()) {
        menus.push_back({HUDMenuKind::finderWindows, "menu:finderWindows", "macwindow",
                         std::to_string(state.finderWindows.size()),
                         L10n("Open " + PlatformWords::fileManager() + " windows (click to jump)",
                              "已打开的" + PlatformWords::fileManager() + "窗口（点击快速跳转）")});
    }
    if (!state.favorites.empty()) {
        menus.push_back({HUDMenuKind::favorites, "menu:favorites", "star.fill", std::nullopt,
                         L10n("Favorite folders (click to jump)", "收藏夹目录（点击快速跳转）")});
    }
    return menus;
}

FloatingHUDView::TrailingControls FloatingHUDView::trailingControls(const HUDState& state) const {
    return {{HUDMenuKind::ruleActions, "menu:ruleActions", "ellipsis.circle", std::nullopt,
             L10n("More rule actions", "更多规则与快捷操作")},
            {"hide", "xmark", L10n("Hide bar for this dialog", "隐藏本次悬浮条"),
             HUDAction::dismiss(state.panelID)}};
}

std::vector<HUDMenuEntry> FloatingHUDView::menuEntries(HUDMenuKind kind, const HUDState& state,
                                                       const ActionSink& sink) const {
    switch (kind) {
        case HUDMenuKind::finderWindows:
            return finderWindowEntries(state, sink);
        case HUDMenuKind::favorites:
            return favoriteEntries(state, sink);
        case HUDMenuKind::ruleActions:
            break;
    }
    return ruleActionEntries(state, sink);
}

std::vector<HUDMenuEntry> FloatingHUDView::finderWindowEntries(const HUDState& state,
                                                               const ActionSink& sink) const {
    auto windows = state.finderWindows;
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a.index < b.index; });
    std::vector<HUDMenuEntry> entries;
    for (const auto& window : windows) {
        entries.push_back(HUDMenuEntry::item(
            {window.title.empty() ? PathUtilities::displayName(window.path, probe_) : window.title,
             PathUtilities::abbreviatingHome(window.path, probe_), "folder",
             PathUtilities::isDirectoryAvailable(window.path, probe_), false,
             raising(sink, HUDAction::jump(state.panelID, window.path, Source::finderWindow))}));
    }
    return entries;
}

std::vector<HUDMenuEntry> FloatingHUDView::favoriteEntries(const HUDState& state,
                                                           const ActionSink& sink) const {
    auto favorites = state.favorites;
    std::stable_sort(favorites.begin(), favorites.end(),
                     [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; });
    std::vector<HUDMenuEntry> entries;
    for (const auto& favorite : favorites) {
        entries.push_back(HUDMenuEntry::item(
            {favorite.displayName, PathUtilities::abbreviatingHome(favorite.path, probe_),
             "star.fill", PathUtilities::isDirectoryAvailable(favorite.path, probe_), false,
             raising(sink, HUDAction::jump(state.panelID, favorite.path, Source::favorite))}));
    }
    return entries;
}

std::vector<HUDMenuEntry> FloatingHUDView::ruleActionEntries(const HUDState& state,
                                                             const ActionSink& sink) const {
    const bool hasKey = state.contextKey.has_value();
    std::vector<HUDMenuEntry> entries;
    entries.push_back(HUDMenuEntry::item(
        {L10n("Pin Current Folder", "钉选当前目录"),
         L10n("Always use this folder for the current context", "固定该上下文始终使用当前目录"),
         "pin.fill", hasKey, false, raising(sink, HUDAction::pinCurrent(state.panelID))}));
    if (state.canPromoteToPathPrefix) {
        const auto prefix = promotionPrefix(state);
        entries.push_back(HUDMenuEntry::item(
            {L10n("Promote to URL Path-Prefix Rule", "升级为 URL 路径前缀规则"), prefix,
             "link.badge.plus", true, false,
             raising(sink, HUDAction::promoteToPathPrefix(state.panelID, prefix))}));
    }
    entries.push_back(
        HUDMenuEntry::item({L10n("Add Current Folder to Favorites", "将当前目录加入收藏夹"),
                            std::nullopt, "star.badge.plus", true, false,
                            raising(sink, HUDAction::addCurrentToFavorites(state.panelID))}));
    entries.push_back(HUDMenuEntry::separator());
    entries.push_back(HUDMenuEntry::item(
        {L10n("Ignore Current Context", "忽略当前上下文"),
         hasKey ? L10n("Add to blacklist and stop remembering or auto-jumping",
                       "加入黑名单，以后不再自动记忆或跳转")
                : L10n("Private or unrecognized contexts are not recorded",
                       "无痕或未知上下文无需加入黑名单"),
         "eye.slash", hasKey, true, raising(sink, HUDAction::ignoreContext(state.panelID))}));
    entries.push_back(HUDMenuEntry::separator());
    // The report holds the application's name, identifier and versions, never an address
    // or a path; the subtitle says so rather than promise less than is sent.
    entries.push_back(HUDMenuEntry::item(
        {L10n("Report Compatibility Issue…", "反馈窗口适配问题…"),
         L10n("Sends app name, bundle ID and versions only (no URLs or file paths)",
              "仅附带应用名称、标识与版本，不含任何网址或路径"),
         "exclamationmark.bubble", true, false,
         raising(sink, HUDAction::reportCompatibility(state.panelID))}));
    entries.push_back(
        HUDMenuEntry::item({L10n("Open Wayrune Settings…", "打开 Wayrune 设置…"), std::nullopt,
                            "gearshape", true, false, raising(sink, HUDAction::openSettings())}));
    return entries;
}

}  // namespace wayrune
