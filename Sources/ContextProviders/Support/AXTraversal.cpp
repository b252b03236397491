#include "ContextProviders/Support/AXTraversal.hpp"

#include <utility>

#include "ContextProviders/Support/AXWindowSelection.hpp"

namespace wayrune {

const RoleSet AXTraversal::defaultPrunedRoles{"AXWebArea", "AXSheet"};
const RoleSet AXTraversal::defaultPrunedSubroles{"AXDialog", "AXSystemDialog"};

void AXTraversal::walk(const AXNodePtr& root, int maxDepth, std::size_t maxNodes,
                       const RoleSet& prunedRoles,
                       const std::function<bool(const AXNodePtr&, int)>& visit,
                       const CancelToken& cancel) {
    if (!root)
        return;
    std::vector<std::pair<AXNodePtr, int>> queue{{root, 0}};
    std::size_t position = 0;
    while (position < queue.size()) {
        if (position >= maxNodes || cancel.isCancelled())
            return;
        const auto [node, depth] = queue[position];
        ++position;
        if (contains(prunedRoles, node->role()))
            continue;
        if (depth > 0 && (contains(defaultPrunedSubroles, node->subrole()) ||
                          AXWindowSelection::isSystemFilePanelIdentifier(node->identifier()))) {
            continue;
        }
        if (visit(node, depth))
            return;
        if (depth < maxDepth && queue.size() < maxNodes) {
            for (const AXNodePtr& child : node->children()) {
                if (queue.size() >= maxNodes)
                    break;
                if (child)
                    queue.emplace_back(child, depth + 1);
            }
        }
    }
}

std::vector<AXNodePtr> AXTraversal::collect(const AXNodePtr& root, int maxDepth,
                                            std::size_t maxNodes, const RoleSet& prunedRoles,
                                            const std::function<bool(const AXNode&)>& predicate,
                                            const CancelToken& cancel) {
    std::vector<AXNodePtr> found;
    walk(
        root, maxDepth, maxNodes, prunedRoles,
        [&](const AXNodePtr& node, int) {
            if (predicate(*node))
                found.push_back(node);
            return false;
        },
        cancel);
    return found;
}

}  // namespace wayrune
