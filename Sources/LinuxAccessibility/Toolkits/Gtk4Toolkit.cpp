#include "LinuxAccessibility/Toolkits/Gtk4Toolkit.hpp"

#include <charconv>
#include <vector>

namespace wayrune::Gtk4Toolkit {

bool isGtk4(AtspiSource& source, AtspiNode application) {
    if (application == 0 || source.toolkitName(application) != "GTK")
        return false;
    const auto version = source.toolkitVersion(application);
    int major = 0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), major);
    return error == std::errc() && major >= 4;
}

bool isShown(AtspiSource& source, AtspiNode node, const AccessibleStates& states) {
    if (states.has(AccessibleState::showing))
        return true;
    if (!states.has(AccessibleState::visible) || states.has(AccessibleState::defunct))
        return false;
    const auto extents = source.extents(node);
    return !extents || (extents->width > 0 && extents->height > 0);
}

AtspiNode findShown(AtspiSource& source, AtspiNode root, AccessibleStates required,
                    const std::string& role, std::int32_t limit) {
    std::vector<AtspiNode> stack{root};
    std::int32_t visited = 0;
    while (!stack.empty() && visited < limit) {
        const auto node = stack.back();
        stack.pop_back();
        ++visited;
        if (node != root) {
            const auto states = source.states(node);
            if (!isShown(source, node, states))
                continue;
            if (states.hasAll(required) && (role.empty() || source.role(node) == role))
                return node;
        }
        const auto count = AtspiSource::childrenToRead(source.childCount(node));
        for (std::int32_t i = count - 1; i >= 0; --i) {
            if (const auto child = source.childAt(node, i))
                stack.push_back(child);
        }
    }
    return 0;
}

}  // namespace wayrune::Gtk4Toolkit
