#pragma once

#include <optional>

#include "ContextProviders/IM/Conversation.hpp"
#include "ContextProviders/Support/AXNode.hpp"
#include "ContextProviders/Support/AXTraversal.hpp"
#include "ContextProviders/Support/AppCatalog.hpp"

namespace wayrune {

// Finds the chat name shown as a heading or label at the top of a messenger's
// conversation pane, right of the chat list: one walk of the window's tree, candidates in
// the header strip, the highest heading (or label) wins, two different names at the same
// height are no answer, and a member count beside or below the name marks a group.
// Geometry is in screen points, origin top left.
struct IMHeaderLocator {
    static const RoleSet textRoles;    // "AXStaticText", "AXHeading"
    static const RoleSet prunedRoles;  // lists, tables, menus, text areas, web areas, sheets

    // Nothing for a window without a usable frame, or when no name can be told. The walk
    // stops early when `cancel` is cancelled; what was found until then is ranked.
    static std::optional<Conversation> header(const AXNodePtr& window,
                                              std::optional<IMFamily> family,
                                              const CancelToken& cancel = {});
};

}  // namespace wayrune
