#pragma once

#include <memory>

#include "ContextProviders/Support/AXPlatform.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

// The Accessibility platform the context providers read through: on the desktop, the
// dialog bridge's accessibility bus and X11 session (`AtspiAXPlatform`), shared on the
// loop's thread, since libatspi may be used from one thread only. Without a bus, or over
// a driver of another kind, the unavailable platform. `driver` must outlive the platform
// and `loop` the providers.
std::shared_ptr<const AXPlatform> contextAccessibility(MainLoop& loop, PanelAXDriver& driver);

}  // namespace wayrune
