#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ContextProviders/Support/AXNode.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

using RoleSet = std::set<std::string, std::less<>>;

// A bounded breadth-first walk of an element tree.
struct AXTraversal {
    static const RoleSet defaultPrunedRoles;     // "AXWebArea", "AXSheet"
    static const RoleSet defaultPrunedSubroles;  // "AXDialog", "AXSystemDialog"

    // Visits the nodes under `root` (depth 0) breadth first, down to `maxDepth`, reading
    // at most `maxNodes` entries (a pruned node uses one up too). A node whose role is in
    // `prunedRoles` is neither visited nor expanded, the root included; below the root,
    // dialogs (by subrole) and the system file panel (by identifier) are skipped the same
    // way. `visit` returns true to end the walk at once. The walk also ends, without
    // error, when `cancel` is cancelled.
    static void walk(const AXNodePtr& root, int maxDepth, std::size_t maxNodes,
                     const RoleSet& prunedRoles,
                     const std::function<bool(const AXNodePtr&, int depth)>& visit,
                     const CancelToken& cancel = {});

    // The nodes of the same walk for which `predicate` holds, in visiting order.
    static std::vector<AXNodePtr> collect(const AXNodePtr& root, int maxDepth, std::size_t maxNodes,
                                          const RoleSet& prunedRoles,
                                          const std::function<bool(const AXNode&)>& predicate,
                                          const CancelToken& cancel = {});

    // Whether the optional text is a member of the set.
    static bool contains(const RoleSet& set, const std::optional<std::string>& text) {
        return text && set.find(*text) != set.end();
    }
};

}  // namespace wayrune
