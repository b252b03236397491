#pragma once

#include <optional>

namespace wayrune {

// The session's accessibility bus, asked through the session bus with short deadlines so
// that a session without one (headless, a container, a broken launcher) answers at once
// instead of hanging. Main thread.
namespace AccessibilityBus {

// Whether a session bus address is known at all. Without one nothing is asked: the bus
// library would otherwise try to start a bus of its own.
bool hasSessionBus();
// Whether the accessibility bus answers its address request.
bool isReachable();
// `org.a11y.Status.IsEnabled`: whether toolkits are asked to register their trees;
// nothing when it cannot be read.
std::optional<bool> isEnabled();
// Sets `IsEnabled` to true and waits for the answer, so toolkits started afterwards see
// it. Never touches `ScreenReaderEnabled`, which starts the desktop's screen reader.
bool enable();

}  // namespace AccessibilityBus

}  // namespace wayrune
