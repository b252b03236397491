#pragma once

#include <string>

#include "SettingsUI/RuleIcons/RuleApplication.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// The title of a rule in its row and in the inspector: for an application-only rule the
// installed application's name when it has one; otherwise the key's display label (the
// bundle identifier of an application that is not installed, "Group · name" for a group
// chat, the value for every other key).
std::string friendlyRuleTitle(const MemoryRule& rule, RuleApplicationResolver& applications);

}  // namespace wayrune
