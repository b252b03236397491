#include "SettingsUI/Rules/RuleInspectorDescription.hpp"

#include "SettingsUI/Rules/RuleTitle.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

RuleInspectorDescription describeRuleInspector(const MemoryRule& rule,
                                               RuleApplicationResolver& applications,
                                               const FileSystemProbe& probe) {
    RuleInspectorDescription inspector;
    inspector.title = friendlyRuleTitle(rule, applications);
    inspector.storageKey = rule.contextKey.storageKey();
    inspector.folderPath = rule.folderPath;
    inspector.buttons.push_back(
        {RuleInspectorAction::copyPath, L10n("Copy Path", "复制路径"), "doc.on.doc"});
    if (PathUtilities::isDirectoryAvailable(rule.folderPath, probe)) {
        inspector.buttons.push_back(
            {RuleInspectorAction::reveal, PlatformWords::showInFileManager(), "folder"});
    }
    inspector.buttons.push_back(
        rule.isPinned
            ? RuleInspectorButton{RuleInspectorAction::togglePin, L10n("Unpin", "取消钉选"),
                                  "pin.slash"}
            : RuleInspectorButton{RuleInspectorAction::togglePin, L10n("Pin", "钉选"), "pin"});
    return inspector;
}

}  // namespace wayrune
