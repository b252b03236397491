#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The dialog bridge's timers and the save-confirmation tasks of closing dialogs. Guarded
// by its own lock so that it can be emptied from any thread (the bridge's teardown may
// run anywhere); the lock is held only to read or swap fields, never while a timer is
// cancelled or a task is told to stop.
class BridgeCleanupBox {
public:
    // One running save confirmation: its cancellation, and a number that tells it apart
    // from a later task registered for the same dialog.
    struct DismissalTask {
        std::uint64_t serial = 0;
        CancelSource cancel;
    };

    BridgeCleanupBox() = default;
    ~BridgeCleanupBox();
    BridgeCleanupBox(const BridgeCleanupBox&) = delete;
    BridgeCleanupBox& operator=(const BridgeCleanupBox&) = delete;

    // Whether a one-shot rescan is pending.
    bool hasDebounceTimer() const;
    // Stores the pending rescan, cancelling whatever was stored before.
    void setDebounceTimer(TimerHandle timer);
    // Takes the pending rescan out, leaving none; nothing when none was pending.
    std::optional<TimerHandle> takeDebounceTimer();
    // Stores the poll timer, cancelling the previous one.
    void setPollTimer(TimerHandle timer);
    // Cancels the poll timer and forgets it.
    void cancelPollTimer();
    bool hasPollTimer() const;

    // Registers the task of a dialog; a previous task of the same dialog is cancelled, so a
    // dialog never has two.
    void setDismissalTask(const Uuid& panelID, DismissalTask task);
    // Takes a dialog's task out (the caller cancels it); nothing when it has none.
    std::optional<DismissalTask> takeDismissalTask(const Uuid& panelID);
    // A finished task removes its own entry; a newer task of the dialog stays.
    void removeDismissalTask(const Uuid& panelID, std::uint64_t serial);
    std::size_t dismissalTaskCount() const;

    // Cancels both timers and every task, and forgets them.
    void invalidateAll();

private:
    mutable std::mutex lock;
    std::optional<TimerHandle> debounceTimer;      // guarded by lock
    std::optional<TimerHandle> pollTimer;          // guarded by lock
    std::map<Uuid, DismissalTask> dismissalTasks;  // guarded by lock
};

}  // namespace wayrune
