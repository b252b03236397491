#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"

namespace wayrune {

// One Accessibility notification made from a bus event: its name ("AXWindowCreated"),
// the process and the object it concerns.
struct AXMappedNotification {
    std::string name;
    std::int32_t pid = 0;
    AtspiNode element = 0;
    bool operator==(const AXMappedNotification&) const = default;
};

// Translates the bus's events into the notifications the dialog logic observes. The bus
// has no per-process observers and the toolkits announce windows differently: GTK 3 sends
// no window:create for a process's first window, only its activation; Qt shows and hides
// its dialogs; GTK 4 sends no window events at all, only its filler's activation. So a
// top-level seen for the first time counts as created.
class AXNotificationMapper {
public:
    explicit AXNotificationMapper(AtspiAXTree& tree) : tree(tree) {}

    std::vector<AXMappedNotification> map(const AtspiEvent& event);

private:
    bool firstSight(AtspiNode window);

    AtspiAXTree& tree;
    std::unordered_set<AtspiNode> seenWindows;
};

}  // namespace wayrune
