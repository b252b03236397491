#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"
#include "WayruneCore/Permissions.hpp"

namespace wayrune {

class SettingsStore;

// A coloured capsule label: its text, colour and optional symbol.
struct TagPillContent {
    std::string text;
    ThemeColor color = ThemeColor::secondary;
    std::string_view symbol;

    bool operator==(const TagPillContent&) const = default;
};

// One figure card of the overview.
struct StatCardContent {
    std::string title;
    std::string value;
    std::string footnote;
    std::string_view symbol;
    ThemeColor tint = ThemeColor::accent;

    bool operator==(const StatCardContent&) const = default;
};

// One permission row: what it shows and which of its two buttons it offers. The buttons'
// work is `OverviewPermissionsModel::primaryAction` and `openSystemSettings` for `kind`.
struct PermissionRowContent {
    PermissionKind kind = PermissionKind::accessibility;
    std::string title;
    TagPillContent requirementTag;
    std::string description;
    // What the session still lacks for this kind, one sentence a line; empty when nothing.
    std::string missing;
    PermissionGrantState state = PermissionGrantState::unknown;
    PermissionBadge badge;
    std::string primaryActionTitle;
    // The primary button shows only while the permission is not granted.
    bool showsPrimaryAction = true;
    bool showsOpenSettings = true;
    std::string openSettingsTitle;

    bool operator==(const PermissionRowContent&) const = default;
};

// The warning shown while the memory store runs on a temporary database.
struct StorageDegradedCardContent {
    std::string title;
    std::string message;
    // Only when the store gave a reason that is not empty.
    std::optional<std::string> reason;

    bool operator==(const StorageDegradedCardContent&) const = default;
};

// The overview and permissions page: a dashboard over the store with the service state,
// the storage state, the figures, the three permissions and the automation targets. It
// keeps no state of its own; every text is chosen in the interface language when read.
// Main thread only; the store must outlive it.
class OverviewPermissionsModel {
public:
    static constexpr std::string_view refreshSymbol = "arrow.clockwise";

    explicit OverviewPermissionsModel(SettingsStore& store) : store_(store) {}

    static std::string title();
    static std::string subtitle();
    static std::string refreshTitle();
    TagPillContent serviceStatusPill() const;
    // Disabled while the store refreshes.
    bool isRefreshEnabled() const;
    // Starts a refresh of everything; not awaited.
    void refresh();

    std::optional<StorageDegradedCardContent> storageDegradedCard() const;

    // Rules, favourites and blacklist, in that order.
    std::vector<StatCardContent> statCards() const;

    static std::string permissionsCardTitle();
    static std::string permissionsCardSubtitle();
    // Accessibility, Automation and Screen Recording, in that order.
    std::vector<PermissionRowContent> permissionRows() const;
    static std::string detectedLabel();
    // One pill per automation target of the report, sorted by bundle identifier; empty
    // when the report names none (the strip is then hidden).
    std::vector<TagPillContent> automationTargetPills() const;

    // The row's primary button: asks the permission manager and refreshes the report,
    // except the Screen Recording row while messenger recognition is off, which switches
    // the window to the preferences page and asks nothing.
    void primaryAction(PermissionKind kind);
    // The row's "System Settings" button.
    void openSystemSettings(PermissionKind kind);

    // A browser's or the file manager's short name for a bundle identifier (compared
    // without case), or the identifier as it came for one not in the table.
    static std::string automationTargetDisplayName(std::string_view bundleIdentifier);

private:
    bool isRecognitionOn() const;

    SettingsStore& store_;
};

}  // namespace wayrune
