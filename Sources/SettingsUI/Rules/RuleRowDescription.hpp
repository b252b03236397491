#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// A small capsule with a text, a colour and an optional symbol.
struct RuleTag {
    std::string text;
    ThemeColor color = ThemeColor::secondary;
    std::string_view symbolName;  // empty for none

    bool operator==(const RuleTag&) const = default;
};

// The row buttons, in the order they stand.
enum class RuleRowAction { togglePin, promote, reveal, remove };

struct RuleRowButton {
    RuleRowAction action = RuleRowAction::togglePin;
    std::string_view symbolName;
    std::string tooltip;
    bool destructive = false;
    // The state the button turns off is on (a pinned rule's pin): drawn in its colour, so
    // that it differs from the button that turns it on.
    std::optional<ThemeColor> activeColor;

    bool operator==(const RuleRowButton&) const = default;
};

// Everything one row of the rules list shows, derived from the rule and the file system
// at the moment it is drawn. Rule texts are outside input: the view shows them as plain
// text.
struct RuleRowDescription {
    std::string title;
    // The action tag, the kind of context, and "Pinned" for a pinned rule.
    std::vector<RuleTag> tags;

    bool folderAvailable = false;
    bool onUnmountedVolume = false;
    std::string_view folderSymbolName;
    ThemeColor folderSymbolColor = ThemeColor::secondary;
    // The folder path with the home folder written "~".
    std::string folderText;
    ThemeColor folderTextColor = ThemeColor::primary;
    // "Volume Unmounted" or "Unavailable" when the folder cannot be opened.
    std::optional<RuleTag> availabilityTag;

    // The statistics line's pieces, shown joined by " · ": the hit count, the last use
    // and, when the key has one, its scope.
    std::vector<std::string> statistics;

    // Symbol-only buttons: pin or unpin, promote (website rules), reveal (available
    // folders), delete.
    std::vector<RuleRowButton> buttons;
    // A double click selects and, when the folder is available, reveals it.
    bool revealsOnDoubleClick = false;
};

// The row of `rule` at wall time `now` (seconds since 1970, for "Used 3 hr. ago").
RuleRowDescription describeRuleRow(const MemoryRule& rule, RuleApplicationResolver& applications,
                                   const FileSystemProbe& probe, double now);

// The action tag of a rule: "Open" in blue, "Save" in green, "Any" (either action) in the
// secondary colour.
RuleTag actionTag(PanelActionType action);

}  // namespace wayrune
