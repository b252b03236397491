#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Driver/AXNodeAttributes.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Input/TypingGuard.hpp"
#include "PanelBridge/Jump/PanelUndoStacks.hpp"
#include "PanelBridge/PanelBridgeTuning.hpp"
#include "PanelBridge/PanelStateMachine.hpp"
#include "WayruneCore/PanelEvent.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The detection of one window: the dialog found, the scan it was found in and the scan's
// classification.
struct PanelDetection {
    DetectedPanel panel;
    AXScanResult scan;
    PanelClassification classification;
};

// What the folder jump, its undo and the file-name protection need of the bridge that
// owns them (`AXPanelBridge`). Everything is called on the main thread, between the
// suspension points of a jump; the jump looks the dialog up again before every step,
// because the bridge may drop it or stop meanwhile.
class PanelNavigationHost {
public:
    virtual ~PanelNavigationHost() = default;

    virtual bool isRunning() const = 0;
    virtual const PanelBridgeTuning& tuning() const = 0;
    // Window in which user typing calls off an automatic jump (seconds).
    virtual double typingGuardInterval() const = 0;
    // The program's own demonstration dialog is being shown.
    virtual bool isSelfDemoPanelActive() const = 0;

    virtual PanelStateMachine& machine() = 0;
    virtual PanelUndoStacks& undoStacks() = 0;
    virtual TypingGuard& typing() = 0;
    // Dialogs in which a jump or undo is running; at most one at a time.
    virtual std::set<Uuid>& jumpsInProgress() = 0;

    // Detects the dialog in one window whose attributes were just read; nothing when it
    // is not a file dialog or no host application is known.
    virtual std::optional<PanelDetection> detect(const AXNodeRef& root,
                                                 const AXNodeAttributes& rootAttributes,
                                                 std::int32_t pid, bool isService) = 0;
    // Reads a tracked dialog's root again and detects it; nothing when it is gone.
    virtual std::optional<PanelDetection> redetect(const TrackedPanel& panel) = 0;
    // Adds a folder to the recently known folders (nothing for an absent path).
    virtual void recordKnownDirectory(const std::optional<std::string>& path) = 0;
    // Hands one event to the bridge's handler.
    virtual void emit(const PanelEvent& event) = 0;
    // Requests a detection pass after `delay`, or after the debounce without one.
    virtual void scheduleRescan(std::optional<double> delay = std::nullopt) = 0;
};

}  // namespace wayrune
