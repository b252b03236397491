#include "SettingsUI/Pages/Favorites/FavoritesBlacklistModel.hpp"

#include "SettingsUI/Store/SettingsStore.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

std::string FavoritesBlacklistModel::title() {
    return L10n("Favorites & Blacklist", "收藏夹与黑名单");
}

std::string FavoritesBlacklistModel::subtitle() {
    return L10n(
        "Pin frequently used folders to the floating bar; blacklisted apps, domains, chats, "
        "or folders are never learned or auto-jumped.",
        "常用目录可置入悬浮条一键直达；黑名单内的应用、域名、联系人或目录将永不学习且永不自"
        "动跳转。");
}

// ---- Favourites ----

std::string FavoritesBlacklistModel::favoritesCardTitle() {
    return L10n("Favorite Folders", "收藏夹目录");
}

std::string FavoritesBlacklistModel::favoritesCardSubtitle() {
    return L10n("Available as 1-click jump targets in the dialog floating bar.",
                "添加后将显示在弹窗悬浮条的「收藏夹」快选菜单中。");
}

std::string FavoritesBlacklistModel::favoritesCountText() const {
    const std::string count = std::to_string(context_.store.favorites->size());
    return L10n(count + " favorite folders", "共 " + count + " 个收藏目录");
}

std::string FavoritesBlacklistModel::addFolderTitle() {
    return L10n("Add Folder…", "添加文件夹…");
}

std::string FavoritesBlacklistModel::emptyFavoritesText() {
    return L10n(
        "No favorite folders yet. Add project assets, export directories, or active "
        "workspaces.",
        "还没有收藏目录。可将项目素材、导出目录或常用工作区加入收藏。");
}

std::string FavoritesBlacklistModel::revealToolTip() {
    return PlatformWords::showInFileManager();
}

std::string FavoritesBlacklistModel::removeFavoriteToolTip() {
    return L10n("Remove from Favorites", "从收藏夹移除");
}

std::vector<FavoriteRowContent> FavoritesBlacklistModel::favoriteRows() const {
    const auto& favorites = context_.store.favorites.get();
    std::vector<FavoriteRowContent> rows;
    for (std::size_t i = 0; i < favorites.size(); ++i) {
        const FavoriteFolder& favorite = favorites[i];
        FavoriteRowContent row;
        row.id = favorite.id;
        row.displayName = favorite.displayName;
        row.path = PathUtilities::abbreviatingHome(favorite.path, probe_);
        row.isAvailable = PathUtilities::isDirectoryAvailable(favorite.path, probe_);
        if (row.isAvailable) {
            row.symbol = "star.fill";
            row.symbolColor = ThemeColor::yellow;
        } else {
            row.symbol = "exclamationmark.triangle.fill";
            row.symbolColor = ThemeColor::orange;
            row.unavailablePill =
                TagPillContent{L10n("Unavailable", "目录不可用"), ThemeColor::orange, {}};
        }
        row.hasDividerBelow = i + 1 < favorites.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

void FavoritesBlacklistModel::addFolder() {
    const auto picked = context_.fileDialogs.pickDirectory(L10n("Add to Favorites", "加入收藏夹"));
    if (!picked) {
        return;
    }
    context_.store.start(context_.store.addFavorite(*picked, std::nullopt));
}

void FavoritesBlacklistModel::reveal(const FavoriteRowContent& row) {
    if (!row.isAvailable) {
        return;
    }
    // The stored path, not the abbreviated one shown.
    for (const auto& favorite : context_.store.favorites.get()) {
        if (favorite.id == row.id) {
            context_.desktop.openFolder(favorite.path);
            return;
        }
    }
}

void FavoritesBlacklistModel::removeFavorite(const Uuid& id) {
    context_.store.start(context_.store.removeFavorite(id));
}

// ---- Blacklist ----

std::string FavoritesBlacklistModel::blacklistCardTitle() {
    return L10n("Blacklist & Privacy Exclusions", "黑名单与隐私排除");
}

std::string FavoritesBlacklistModel::blacklistCardSubtitle() {
    return L10n("Matching entries are completely excluded from folder learning and auto-jumping.",
                "匹配以下规则时，Wayrune 既不会写入新记录，也不会触发自动跳转。");
}

std::string FavoritesBlacklistModel::privacyNoteTitle() {
    return L10n("Private / Incognito Windows Are Never Recorded", "无痕 / 隐私窗口永不记录");
}

std::string FavoritesBlacklistModel::privacyNoteText() {
    return L10n(
        "Incognito and Private Browsing windows are automatically detected and discarded "
        "in memory — nothing is ever written to disk.",
        "浏览器无痕模式与隐私窗口会在采集阶段自动识别并直接丢弃，无需手动加入黑名单，绝不"
        "落盘至本地数据库。");
}

std::string FavoritesBlacklistModel::kindPickerLabel() {
    return L10n("Type", "类型");
}

std::vector<std::pair<BlacklistEntry::Kind, std::string>> FavoritesBlacklistModel::kindOptions() {
    std::vector<std::pair<BlacklistEntry::Kind, std::string>> options;
    for (auto [kind, text] : EnumCases<BlacklistEntry::Kind>::cases) {
        static_cast<void>(text);
        options.emplace_back(kind, SettingsFormatters::blacklistKindLabel(kind));
    }
    return options;
}

std::string FavoritesBlacklistModel::valuePlaceholder() const {
    return SettingsFormatters::blacklistPlaceholder(selectedKind_);
}

bool FavoritesBlacklistModel::showsBrowseButton() const {
    return selectedKind_ == BlacklistEntry::Kind::folderPrefix;
}

std::string FavoritesBlacklistModel::browseTitle() {
    return L10n("Browse…", "浏览…");
}

void FavoritesBlacklistModel::browse() {
    const auto picked =
        context_.fileDialogs.pickDirectory(L10n("Choose Ignored Folder", "选择忽略目录"));
    if (picked) {
        newValue_ = *picked;
    }
}

bool FavoritesBlacklistModel::showsScopeRow() const {
    return selectedKind_ == BlacklistEntry::Kind::contact;
}

std::string FavoritesBlacklistModel::scopeLabel() {
    return L10n("Limit to IM App (optional):", "限定 IM 应用（可选）：");
}

std::string FavoritesBlacklistModel::scopePlaceholder() {
    return L10n("Bundle ID (leave blank to ignore across all IM apps)",
                "Bundle ID，留空则屏蔽全部 IM 中的该联系人");
}

std::string FavoritesBlacklistModel::addTitle() {
    return L10n("Add", "添加");
}

bool FavoritesBlacklistModel::isAddEnabled() const {
    return !unicode::trimWhiteSpace(newValue_).empty();
}

void FavoritesBlacklistModel::addEntry() {
    if (!isAddEnabled()) {
        return;
    }
    std::string value = std::exchange(newValue_, {});
    std::string scope = std::exchange(newScope_, {});
    // A scope typed for a chat partner and left behind by switching kinds is not sent.
    if (selectedKind_ != BlacklistEntry::Kind::contact) {
        scope.clear();
    }
    context_.store.start(
        context_.store.addBlacklistEntry(selectedKind_, std::move(value), std::move(scope)));
}

std::string FavoritesBlacklistModel::emptyBlacklistText() {
    return L10n(
        "Your blacklist is empty. You can also ignore any website or chat directly from "
        "the dialog floating bar’s “More” menu.",
        "当前黑名单为空。你也可以在文件弹窗悬浮条的「更多」菜单中一键忽略当前网站或联系人"
        "。");
}

std::string FavoritesBlacklistModel::removeEntryToolTip() {
    return L10n("Remove blacklist entry", "移除黑名单条目");
}

std::vector<BlacklistRowContent> FavoritesBlacklistModel::blacklistRows() const {
    const auto& entries = context_.store.blacklist.get();
    std::vector<BlacklistRowContent> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BlacklistEntry& entry = entries[i];
        BlacklistRowContent row;
        row.id = entry.id;
        row.kindPill = {
            SettingsFormatters::blacklistKindLabel(entry.kind), ThemeColor::secondary, {}};
        row.value = entry.kind == BlacklistEntry::Kind::folderPrefix
                        ? PathUtilities::abbreviatingHome(entry.value, probe_)
                        : entry.value;
        if (!entry.scope.empty()) {
            row.scopeLine = L10n("Scope: " + entry.scope, "限定范围：" + entry.scope);
        }
        row.hasDividerBelow = i + 1 < entries.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

void FavoritesBlacklistModel::removeEntry(const Uuid& id) {
    context_.store.start(context_.store.removeBlacklistEntry(id));
}

}  // namespace wayrune
