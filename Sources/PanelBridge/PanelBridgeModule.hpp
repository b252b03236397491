#pragma once

#include <string_view>

#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune::PanelBridgeModule {

inline constexpr std::string_view name = "PanelBridge";
// The system process that shows Open and Save dialogs on behalf of other applications.
inline constexpr std::string_view panelServiceBundleID =
    "com.apple.appkit.xpc.openAndSavePanelService";
// This application's own bundle identifier.
inline constexpr std::string_view selfBundleID = WayruneConstants::bundleIdentifier;

}  // namespace wayrune::PanelBridgeModule
