#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "PanelBridge/Driver/AXGeometry.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"

namespace wayrune {

// Result codes of the Accessibility interface that the bridge tells apart.
namespace AXStatus {
inline constexpr std::int32_t success = 0;
inline constexpr std::int32_t failure = -25200;
inline constexpr std::int32_t illegalArgument = -25201;
inline constexpr std::int32_t invalidUIElement = -25202;
inline constexpr std::int32_t cannotComplete = -25204;
inline constexpr std::int32_t attributeUnsupported = -25205;
inline constexpr std::int32_t actionUnsupported = -25206;
inline constexpr std::int32_t notificationUnsupported = -25207;
inline constexpr std::int32_t notImplemented = -25208;
inline constexpr std::int32_t notificationAlreadyRegistered = -25209;
inline constexpr std::int32_t notificationNotRegistered = -25210;
inline constexpr std::int32_t apiDisabled = -25211;
inline constexpr std::int32_t noValue = -25212;
}  // namespace AXStatus

// One raw attribute value as the platform hands it over, before the driver maps it into
// the bridge's records. Each kind has its own wrapper so that a text can never be taken
// for a boolean by accident.
struct AXError {
    std::int32_t code = AXStatus::failure;
    bool operator==(const AXError&) const = default;
};
struct AXText {
    std::string text;
    bool operator==(const AXText&) const = default;
};
struct AXURLValue {
    std::string absoluteString;
    bool operator==(const AXURLValue&) const = default;
};
struct AXBoolean {
    bool value = false;
    bool operator==(const AXBoolean&) const = default;
};
struct AXNumber {
    double value = 0;
    bool operator==(const AXNumber&) const = default;
};
struct AXElementList {
    std::vector<AXElementBox> elements;
    bool operator==(const AXElementList&) const = default;
};
// Any value of a kind the bridge does not read (a list of texts, an image, ...).
struct AXOpaque {
    bool operator==(const AXOpaque&) const = default;
};

using AXAttributeValue = std::variant<AXError, AXText, AXURLValue, AXBoolean, AXNumber, AXPoint,
                                      AXSize, AXRange, AXElementBox, AXElementList, AXOpaque>;

}  // namespace wayrune
