#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// The dialog bridge's timing values, in seconds (`saveConfirmChecks` is a count). A
// default-constructed value holds the defaults.
struct PanelBridgeTuning {
    double rescanDebounce = 0.04;           // a rescan requested without a delay
    double activePollInterval = 0.5;        // polling while a dialog is tracked
    double idlePollInterval = 1.5;          // polling while idle, not all processes observed
    double observedIdlePollInterval = 6.0;  // polling while idle, every process observed
    double goToFieldTimeout = 1.5;          // jump: longest wait for the Go-to-Folder field
    double navigationTimeout = 2.5;         // jump: longest wait for the sheet to close
    double pollInterval = 0.03;             // jump: step of its polling waits
    double postInjectionDelay = 0.08;       // jump: pause after writing the path
    double suppressionGrace = 0.4;          // own input still suppressed after a jump
    std::int64_t saveConfirmChecks = 8;     // inspections while waiting for a saved file
    double saveConfirmInterval = 0.5;       // pause between two of them

    static PanelBridgeTuning defaults() { return {}; }

    bool operator==(const PanelBridgeTuning&) const = default;
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::PanelBridgeTuning> {
    std::size_t operator()(const wayrune::PanelBridgeTuning& t) const noexcept {
        return wayrune::hashFields(t.rescanDebounce, t.activePollInterval, t.idlePollInterval,
                                   t.observedIdlePollInterval, t.goToFieldTimeout,
                                   t.navigationTimeout, t.pollInterval, t.postInjectionDelay,
                                   t.suppressionGrace, t.saveConfirmChecks, t.saveConfirmInterval);
    }
};
