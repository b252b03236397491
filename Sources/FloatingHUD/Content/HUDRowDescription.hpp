#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDStyle.hpp"
#include "FloatingHUD/Model/HUDHoverPreview.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/HUDAction.hpp"

namespace wayrune {

// The main bar's row as data: every element with what it shows and what a click or the
// pointer does, built from a `HUDState` by `FloatingHUDView`. The toolkit only draws it.
// Element identifiers are stable across states ("undo", "recent:" + path, ...), so the
// toolkit keeps an element's widget, and its hover, while the element stays.

// What the preview bar shows while the pointer rests on an element.
struct HUDHover {
    std::string id;
    HUDHoverPreview preview;
    bool operator==(const HUDHover&) const = default;
};

struct HUDActionBadge {
    std::string text;  // "Open" or "Save"
    HUDColorRole tint = HUDColorRole::blue;
    bool operator==(const HUDActionBadge&) const = default;
};

// Who the dialog is for.
struct HUDContextIdentity {
    std::string symbolName;
    std::string label;  // outside text
    std::optional<HUDActionBadge> badge;
    std::optional<std::string> autoJumpTooltip;  // present: the bolt is shown
    HUDHover hover;
    bool operator==(const HUDContextIdentity&) const = default;
};

struct HUDPill {
    std::string id;
    std::string title;  // outside text for the suggestion pill
    std::string symbolName;
    HUDColorRole tint = HUDColorRole::accent;
    bool isProminent = true;
    bool isDisabled = false;
    HUDAction action;
    HUDHover hover;
    bool operator==(const HUDPill&) const = default;
};

struct HUDChip {
    std::string id;  // "recent:" + path, with "#2", "#3"... for a path listed again
    FolderCandidate folder;
    std::optional<int> shortcutIndex;  // 1, 2 or 3: the badge "Alt+Super+n"
    double maxLabelWidth = 138;
    bool isHighlightedMatch = false;
    HUDAction action;
    HUDHover hover;
    bool operator==(const HUDChip&) const = default;
};

// A button that pops up a menu; its entries are built when it is clicked.
enum class HUDMenuKind { finderWindows, favorites, ruleActions };

struct HUDMenuButtonDescription {
    HUDMenuKind kind = HUDMenuKind::ruleActions;
    std::string id;
    std::string symbolName;
    std::optional<std::string> title;
    std::string helpText;
    bool operator==(const HUDMenuButtonDescription&) const = default;
};

struct HUDIconButtonDescription {
    std::string id;
    std::string symbolName;
    std::string helpText;
    HUDAction action;
    bool operator==(const HUDIconButtonDescription&) const = default;
};

// Left to right: identity | strip of pills then chips | [quick menus] | trailing controls
// (the rule-actions menu, then the hide button), with a separator line before each group
// after the identity.
struct HUDRowDescription {
    HUDContextIdentity identity;
    std::vector<HUDPill> pills;
    std::vector<HUDChip> chips;
    std::vector<HUDMenuButtonDescription> quickMenus;
    HUDMenuButtonDescription ruleMenu;
    HUDIconButtonDescription hideButton;
    bool operator==(const HUDRowDescription&) const = default;
};

}  // namespace wayrune
