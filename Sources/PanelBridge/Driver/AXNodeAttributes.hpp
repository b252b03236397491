#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "PanelBridge/Driver/AXGeometry.hpp"
#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// The attribute record of one node, read in one batched request. Each field holds the
// value shown here when its attribute cannot be read.
struct AXNodeAttributes {
    std::string role = {};                     // "AXRole"
    std::string subrole = {};                  // "AXSubrole"
    std::string title = {};                    // "AXTitle"
    std::string description = {};              // "AXDescription"
    std::string identifier = {};               // "AXIdentifier"
    std::optional<std::string> value = {};     // "AXValue", untrimmed
    std::string placeholder = {};              // "AXPlaceholderValue"
    std::optional<std::string> document = {};  // "AXDocument"
    std::optional<std::string> url = {};       // "AXURL"
    std::optional<AXRect> frame = {};          // "AXPosition" and "AXSize", Accessibility space
    bool enabled = true;                       // "AXEnabled"
    bool focused = false;                      // "AXFocused"

    bool operator==(const AXNodeAttributes&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::AXNodeAttributes> {
    std::size_t operator()(const wayrune::AXNodeAttributes& a) const noexcept {
        return wayrune::hashFields(a.role, a.subrole, a.title, a.description, a.identifier, a.value,
                                   a.placeholder, a.document, a.url, a.frame, a.enabled, a.focused);
    }
};
