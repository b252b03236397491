#include "LinuxAccessibility/Bus/AtspiSource.hpp"

#include <algorithm>

namespace wayrune {

void AtspiSource::readAhead(const std::vector<AtspiNode>& nodes, const ReadAhead& questions) {
    if (nodes.empty())
        return;
    std::vector<std::pair<AtspiNode, ReadAhead>> asked;
    asked.reserve(nodes.size());
    for (const auto node : nodes)
        asked.emplace_back(node, questions);
    readAhead(asked);
}

std::vector<AtspiNode> AtspiSource::children(AtspiNode node) {
    std::vector<AtspiNode> result;
    const auto count = childCount(node);
    // A count beyond the most read is not believed: what is there is read.
    const bool claimed = count > maxChildren;
    for (std::int32_t i = 0; i < childrenToRead(count); ++i) {
        const auto child = childAt(node, i);
        if (!child && claimed)
            break;
        result.push_back(child);
    }
    return result;
}

AtspiNode AtspiSource::findDescendant(AtspiNode root, AccessibleStates required,
                                      const std::vector<std::string>& roles, std::int32_t limit) {
    std::vector<AtspiNode> stack{root};
    std::int32_t visited = 0;
    while (!stack.empty() && visited < limit) {
        const auto node = stack.back();
        stack.pop_back();
        ++visited;
        if (node != root) {
            const auto current = states(node);
            if (current.hasAll(required) &&
                (roles.empty() ||
                 std::find(roles.begin(), roles.end(), role(node)) != roles.end())) {
                return node;
            }
            // What is not shown holds nothing the user is working with.
            if (!current.has(AccessibleState::showing))
                continue;
        }
        const auto count = childrenToRead(childCount(node));
        for (std::int32_t i = count - 1; i >= 0; --i) {
            if (const auto child = childAt(node, i))
                stack.push_back(child);
        }
    }
    return 0;
}

}  // namespace wayrune
