#include "LinuxAccessibility/Vocabulary/AXNotificationMapper.hpp"

namespace wayrune {

bool AXNotificationMapper::firstSight(AtspiNode window) {
    return seenWindows.insert(window).second;
}

std::vector<AXMappedNotification> AXNotificationMapper::map(const AtspiEvent& event) {
    std::vector<AXMappedNotification> result;
    const auto& type = event.type;
    const auto add = [&](const char* name, AtspiNode element, std::int32_t pid) {
        result.push_back({name, pid, element});
    };
    const auto pid = event.pid;
    auto& source = tree.source();

    if (type.starts_with("object:children-changed")) {
        if (source.role(event.source) == "desktop frame") {
            // A new application registered: its windows may be up already.
            if (event.child) {
                if (const auto owner = tree.processOfApplication(event.child)) {
                    if (type.ends_with(":add")) {
                        add("AXWindowCreated", event.child, *owner);
                    } else if (type.ends_with(":remove")) {
                        // An application left the bus, often without closing its windows
                        // first: whatever it showed is gone.
                        add("AXUIElementDestroyed", event.child, *owner);
                    }
                }
            }
            return result;
        }
        if (type.ends_with(":remove") && event.child && pid > 0) {
            seenWindows.erase(event.child);
            add("AXUIElementDestroyed", event.child, pid);
        }
        return result;
    }
    if (pid <= 0)
        return result;
    if (type == "window:create") {
        if (source.role(event.source) != "window") {  // completion pop-ups and menus
            firstSight(event.source);
            add("AXWindowCreated", event.source, pid);
        }
        return result;
    }
    if (type == "window:activate" || (type == "object:state-changed:active" && event.detail1 == 1 &&
                                      tree.isTopLevel(event.source))) {
        if (source.role(event.source) == "window")
            return result;
        if (firstSight(event.source))
            add("AXWindowCreated", event.source, pid);
        add("AXFocusedWindowChanged", event.source, pid);
        return result;
    }
    // A window seen before is known without asking: an application that is quitting
    // hides its windows and may no longer answer.
    if (type == "object:state-changed:showing" &&
        (seenWindows.contains(event.source) || tree.isTopLevel(event.source))) {
        if (event.detail1 == 1) {
            firstSight(event.source);
            add("AXWindowCreated", event.source, pid);
        } else {
            seenWindows.erase(event.source);
            add("AXUIElementDestroyed", event.source, pid);
        }
        return result;
    }
    if (type == "window:destroy" ||
        (type == "object:state-changed:defunct" && event.detail1 == 1)) {
        seenWindows.erase(event.source);
        add("AXUIElementDestroyed", event.source, pid);
        return result;
    }
    if (type == "object:state-changed:focused") {
        if (event.detail1 == 1)
            add("AXFocusedUIElementChanged", event.source, pid);
        return result;
    }
    if (type.starts_with("object:text-changed") ||
        type == "object:property-change:accessible-value") {
        add("AXValueChanged", event.source, pid);
    } else if (type == "object:text-selection-changed" || type == "object:text-caret-moved") {
        add("AXSelectedTextChanged", event.source, pid);
    } else if (type == "object:selection-changed") {
        add("AXSelectedRowsChanged", event.source, pid);
        add("AXSelectedChildrenChanged", event.source, pid);
    } else if (type == "object:bounds-changed") {
        add("AXMoved", event.source, pid);
        add("AXResized", event.source, pid);
    }
    return result;
}

}  // namespace wayrune
