#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "PanelBridge/Driver/AXNodeRef.hpp"

namespace wayrune {

// What an Accessibility observer reports: the process of the element that sent the
// notification, the notification's name, and that element (always present when the
// notification comes from the platform).
struct AXObservedEvent {
    std::int32_t pid = 0;
    std::string notification;
    std::optional<AXNodeRef> node;

    bool operator==(const AXObservedEvent&) const = default;
};

}  // namespace wayrune
