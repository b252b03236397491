#pragma once

#include <array>
#include <string_view>

namespace wayrune::AXName {

// Registered on a process's application element for as long as the process is observed.
inline constexpr std::array<std::string_view, 3> processNotifications{
    "AXWindowCreated", "AXSheetCreated", "AXFocusedWindowChanged"};

// Registered on the application element while at least one of its windows is observed.
inline constexpr std::array<std::string_view, 5> activeNotifications{
    "AXFocusedUIElementChanged", "AXValueChanged", "AXSelectedTextChanged", "AXSelectedRowsChanged",
    "AXSelectedChildrenChanged"};

// Registered on each observed window, sheet or field.
inline constexpr std::array<std::string_view, 5> elementNotifications{
    "AXValueChanged", "AXSelectedTextChanged", "AXUIElementDestroyed", "AXMoved", "AXResized"};

// The attributes of one node read in one batched request, in record order.
inline constexpr std::array<std::string_view, 13> batchAttributeNames{
    "AXRole",  "AXSubrole",          "AXTitle",    "AXDescription", "AXIdentifier",
    "AXValue", "AXPlaceholderValue", "AXDocument", "AXURL",         "AXPosition",
    "AXSize",  "AXEnabled",          "AXFocused"};

}  // namespace wayrune::AXName
