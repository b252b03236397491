#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ContextProviders/Support/AXNode.hpp"

namespace wayrune {

// The tests that tell real document windows from dialogs, sheets and menus.
struct AXWindowSelection {
    static const std::set<std::string, std::less<>> dialogRoles;
    static const std::set<std::string, std::less<>> dialogSubroles;
    static const std::set<std::string, std::less<>> nonWindowRoles;

    // True for the system's file panel (by its identifier, in any case), dialogs and
    // sheets (by role or subrole).
    static bool isDialogOrSheet(const AXNode& node);
    // True for a window that is neither a non-window (application, menu bar, menu) nor a
    // dialog or sheet.
    static bool qualifies(const AXNode& node);
    // The first qualifying standard window of the list, else the first qualifying one,
    // else nothing.
    static AXNodePtr selectNonDialogWindow(const std::vector<AXNodePtr>& windows);

    // Whether `identifier`, lower-cased, names the system's own Open or Save panel.
    static bool isSystemFilePanelIdentifier(const std::optional<std::string>& identifier);
};

}  // namespace wayrune
