#include "SettingsUI/Rules/RuleTitle.hpp"

namespace wayrune {

std::string friendlyRuleTitle(const MemoryRule& rule, RuleApplicationResolver& applications) {
    if (rule.contextKey.sourceType == ContextSourceType::appOnly) {
        if (auto application = applications.resolve(rule.contextKey.scope);
            application && application->name && !application->name->empty()) {
            return *application->name;
        }
    }
    return rule.contextKey.displayLabel();
}

}  // namespace wayrune
