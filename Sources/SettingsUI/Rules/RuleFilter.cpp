#include "SettingsUI/Rules/RuleFilter.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

std::string label(RuleFilter filter) {
    switch (filter) {
        case RuleFilter::all:
            return L10n("All", "全部");
        case RuleFilter::open:
            return L10n("Open", "打开");
        case RuleFilter::save:
            return L10n("Save", "保存");
        case RuleFilter::pinned:
            return L10n("Pinned", "已钉选");
    }
    return {};
}

bool keeps(RuleFilter filter, const MemoryRule& rule) {
    switch (filter) {
        case RuleFilter::all:
            return true;
        case RuleFilter::open:
            return rule.action == PanelActionType::open;
        case RuleFilter::save:
            return rule.action == PanelActionType::save;
        case RuleFilter::pinned:
            return rule.isPinned;
    }
    return false;
}

}  // namespace wayrune
