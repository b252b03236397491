#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "PanelBridge/Driver/AXGeometry.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/HostAppInfo.hpp"
#include "WayruneCore/PanelEvent.hpp"
#include "WayruneCore/PanelRect.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One dialog window found by a detection pass.
struct DetectedPanel {
    AXNodeRef key;         // the dialog's window or sheet element
    std::int32_t pid = 0;  // the process that owns that element
    std::optional<std::int32_t> servicePID;
    HostAppInfo host;
    PanelActionType action = PanelActionType::unknown;
    bool isSheet = false;
    PanelRect frame;  // screen space, origin bottom-left
    std::optional<std::string> directory;
    std::optional<std::string> filename;
    std::optional<AXNodeRef> filenameNode;
    std::int64_t selectedItemCount = 0;
    bool confirmButtonEnabled = false;
    std::optional<AXRect> confirmFrame;  // Accessibility space, like click locations
    std::optional<AXRect> cancelFrame;
    std::vector<AXRect> fileListFrames;  // Accessibility space
    // The same dialog's window in the other process's window list, when the pass paired
    // the two views.
    std::optional<AXNodeRef> mirrorKey;

    bool operator==(const DetectedPanel&) const = default;
};

// One followed dialog. `info.id` is its identity for its whole life.
struct TrackedPanel {
    ActivePanelInfo info;
    AXNodeRef key;  // equal to its key in the machine's `panels`
    std::int32_t pid = 0;
    std::optional<AXNodeRef> filenameNode;
    std::optional<std::string> lastFilename;
    std::int64_t lastSelectedItemCount = 0;
    bool lastConfirmButtonEnabled = false;
    std::optional<AXRect> confirmFrame;
    std::optional<AXRect> cancelFrame;
    std::vector<AXRect> fileListFrames;
    std::optional<std::string> knownDirectory;
    std::optional<AXNodeRef> mirrorKey;
    // When a pass last found it (seconds since 1970): a dialog may be seen to go only a
    // while after it went, when passes wait for a jump or a busy application.
    double lastSeenAt = 0;

    bool operator==(const TrackedPanel&) const = default;
};

// The tracked dialogs, keyed by their window element. Each detection pass hands it the
// dialogs found in the scanned processes; it answers with the lifecycle events and the
// dialogs that are gone. A value used on the main thread.
class PanelStateMachine {
public:
    struct ApplyResult {
        std::vector<PanelEvent> events;      // in the order they were made
        std::vector<TrackedPanel> vanished;  // oldest first
    };

    // `ids` makes the identifiers of new dialogs; a random generator when none is given.
    explicit PanelStateMachine(double frameTolerance = 1.0,
                               std::shared_ptr<UuidGenerator> ids = nullptr);

    double frameTolerance;
    std::unordered_map<AXNodeRef, TrackedPanel> panels;

    // Updates known dialogs, starts tracking new ones (`appeared`), reports moves beyond
    // the tolerance (`frameChanged`) and folder changes (`directoryChanged`), and removes
    // the dialogs of scanned processes that were not seen. Dialogs of processes outside
    // `scannedPIDs` stay tracked. A key detected twice is handled once.
    ApplyResult apply(const std::vector<DetectedPanel>& detected,
                      const std::set<std::int32_t>& scannedPIDs, double now);

    // Moves a dialog whose window element was replaced by its mirror view over to the
    // detected key, keeping its identity (no `appeared` follows). Returns the dialog as it
    // was before the move, or nothing when the key is tracked already or no dialog
    // qualifies.
    std::optional<TrackedPanel> rebindMirror(const DetectedPanel& detected,
                                             const std::unordered_set<AXNodeRef>& visible);

    // Records a folder the bridge itself navigated to; the `directoryChanged` to emit, or
    // nothing when the dialog is unknown or already known to show it.
    std::optional<PanelEvent> noteDirectory(const std::string& directory, const Uuid& panelID);

    // Stops tracking the dialogs of a process; them, oldest first.
    std::vector<TrackedPanel> remove(std::int32_t pid);
    // Stops tracking everything (the bridge's stop); the tolerance stays.
    void removeAll() { panels.clear(); }

    std::optional<TrackedPanel> panel(const Uuid& id) const;
    // All tracked dialogs, oldest first.
    std::vector<TrackedPanel> activePanels() const;

private:
    TrackedPanel* find(const Uuid& id);
    bool frameMoved(const PanelRect& a, const PanelRect& b) const;

    std::shared_ptr<UuidGenerator> ids_;
};

}  // namespace wayrune
