#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

enum class RuleInspectorAction { copyPath, reveal, togglePin };

struct RuleInspectorButton {
    RuleInspectorAction action = RuleInspectorAction::copyPath;
    std::string label;
    std::string_view symbolName;

    bool operator==(const RuleInspectorButton&) const = default;
};

// The bar under the list for the selected rule: its title, its exact storage key and its
// full folder path (both shortened in the middle by the view), and its buttons: Copy Path
// always, Reveal in Finder when the folder is available, Pin or Unpin.
struct RuleInspectorDescription {
    std::string title;
    std::string storageKey;
    std::string folderPath;
    std::vector<RuleInspectorButton> buttons;
};

RuleInspectorDescription describeRuleInspector(const MemoryRule& rule,
                                               RuleApplicationResolver& applications,
                                               const FileSystemProbe& probe);

}  // namespace wayrune
