#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Pages/Overview/OverviewPermissionsModel.hpp"
#include "SettingsUI/Root/SettingsPageContext.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"
#include "WayruneCore/BlacklistEntry.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One favourite folder as listed.
struct FavoriteRowContent {
    Uuid id;
    std::string displayName;
    // With the home folder written as "~".
    std::string path;
    bool isAvailable = false;
    std::string_view symbol;
    ThemeColor symbolColor = ThemeColor::yellow;
    // Set while the folder is unavailable, instead of the reveal button.
    std::optional<TagPillContent> unavailablePill;
    bool hasDividerBelow = false;
};

// One blacklist entry as listed.
struct BlacklistRowContent {
    Uuid id;
    TagPillContent kindPill;
    std::string value;
    // Empty when the entry applies everywhere.
    std::string scopeLine;
    bool hasDividerBelow = false;
};

// The favourites and blacklist page: both lists in the store's order, and the add form
// for blacklist entries. The form lives as long as the model, which is built afresh with
// its page. Main thread only; the context must outlive it.
class FavoritesBlacklistModel {
public:
    static constexpr std::string_view addFolderSymbol = "folder.badge.plus";
    static constexpr std::string_view emptyFavoritesSymbol = "star";
    static constexpr std::string_view revealSymbol = "arrow.up.forward.square";
    static constexpr std::string_view removeSymbol = "trash";
    static constexpr std::string_view privacySymbol = "lock.shield.fill";

    // `probe` tells which favourites are available; it must outlive the model.
    explicit FavoritesBlacklistModel(SettingsPageContext context,
                                     const FileSystemProbe& probe = systemFileSystemProbe())
        : context_(context), probe_(probe) {}

    static std::string title();
    static std::string subtitle();

    // ---- Favourites ----
    static std::string favoritesCardTitle();
    static std::string favoritesCardSubtitle();
    std::string favoritesCountText() const;
    static std::string addFolderTitle();
    static std::string emptyFavoritesText();
    static std::string revealToolTip();
    static std::string removeFavoriteToolTip();
    std::vector<FavoriteRowContent> favoriteRows() const;
    // Asks for a folder and adds it; a cancelled picker does nothing.
    void addFolder();
    void reveal(const FavoriteRowContent& row);
    void removeFavorite(const Uuid& id);

    // ---- Blacklist ----
    static std::string blacklistCardTitle();
    static std::string blacklistCardSubtitle();
    static std::string privacyNoteTitle();
    static std::string privacyNoteText();
    static std::string kindPickerLabel();
    // Every kind in declaration order with its label.
    static std::vector<std::pair<BlacklistEntry::Kind, std::string>> kindOptions();
    BlacklistEntry::Kind selectedKind() const { return selectedKind_; }
    void setSelectedKind(BlacklistEntry::Kind kind) { selectedKind_ = kind; }
    const std::string& newValue() const { return newValue_; }
    void setNewValue(std::string value) { newValue_ = std::move(value); }
    const std::string& newScope() const { return newScope_; }
    void setNewScope(std::string scope) { newScope_ = std::move(scope); }
    std::string valuePlaceholder() const;
    // Only for folder prefixes.
    bool showsBrowseButton() const;
    static std::string browseTitle();
    // Replaces the typed value with the picked folder; a cancelled picker changes nothing.
    void browse();
    // Only for chat partners.
    bool showsScopeRow() const;
    static std::string scopeLabel();
    static std::string scopePlaceholder();
    static std::string addTitle();
    // Disabled while the value is blank.
    bool isAddEnabled() const;
    // Sends the entry (the scope only for chat partners), clearing both texts at once.
    void addEntry();
    static std::string emptyBlacklistText();
    static std::string removeEntryToolTip();
    std::vector<BlacklistRowContent> blacklistRows() const;
    void removeEntry(const Uuid& id);

private:
    SettingsPageContext context_;
    const FileSystemProbe& probe_;
    BlacklistEntry::Kind selectedKind_ = BlacklistEntry::Kind::domain;
    std::string newValue_;
    std::string newScope_;
};

}  // namespace wayrune
