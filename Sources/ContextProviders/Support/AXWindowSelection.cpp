#include "ContextProviders/Support/AXWindowSelection.hpp"

#include "ContextProviders/Support/AXTraversal.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"

namespace wayrune {

const std::set<std::string, std::less<>> AXWindowSelection::dialogRoles{
    "AXDialog", "AXSystemDialog", "AXSheet"};
const std::set<std::string, std::less<>> AXWindowSelection::dialogSubroles{
    "AXDialog", "AXSystemDialog", "AXSheet"};
const std::set<std::string, std::less<>> AXWindowSelection::nonWindowRoles{"AXApplication",
                                                                           "AXMenuBar", "AXMenu"};

bool AXWindowSelection::isSystemFilePanelIdentifier(const std::optional<std::string>& identifier) {
    return identifier && SystemFilePanel::isSystemPanelIdentifier(*identifier);
}

bool AXWindowSelection::isDialogOrSheet(const AXNode& node) {
    if (isSystemFilePanelIdentifier(node.identifier()))
        return true;
    if (AXTraversal::contains(dialogRoles, node.role()))
        return true;
    return AXTraversal::contains(dialogSubroles, node.subrole());
}

bool AXWindowSelection::qualifies(const AXNode& node) {
    return !AXTraversal::contains(nonWindowRoles, node.role()) && !isDialogOrSheet(node);
}

AXNodePtr AXWindowSelection::selectNonDialogWindow(const std::vector<AXNodePtr>& windows) {
    for (const AXNodePtr& window : windows) {
        if (window && qualifies(*window) && window->subrole() == "AXStandardWindow")
            return window;
    }
    for (const AXNodePtr& window : windows) {
        if (window && qualifies(*window))
            return window;
    }
    return nullptr;
}

}  // namespace wayrune
