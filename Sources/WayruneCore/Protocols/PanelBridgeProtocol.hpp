#pragma once

#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/FilenameSnapshot.hpp"
#include "WayruneCore/HostAppInfo.hpp"
#include "WayruneCore/JumpOutcome.hpp"
#include "WayruneCore/PanelEvent.hpp"
#include "WayruneCore/UndoEntry.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The dialog bridge: finds and follows the Open and Save dialogs of other applications
// and drives them to a folder. One instance, shared by the coordinator and the settings
// side, used on the main thread only; its tasks resume their caller on the main loop.
//
// Jumps and undo report every failure inside the returned `JumpOutcome`, never as an
// exception. An implementation that provides only the three-argument `jump` adds
// `using PanelBridgeProtocol::jump;` so the four-argument one stays callable on it.
class PanelBridgeProtocol {
public:
    // Called on the main thread with each event as it happens, nothing queued or merged.
    using EventHandler = std::function<void(const PanelEvent&)>;

    virtual ~PanelBridgeProtocol() = default;

    // Started and not stopped.
    virtual bool isRunning() const = 0;
    // The dialog being tracked, if any.
    virtual std::optional<ActivePanelInfo> activePanel() const = 0;
    // The last frontmost application other than this one, if known.
    virtual std::optional<HostAppInfo> lastHostApp() const = 0;

    // One handler at a time: a new one replaces the old, an empty one removes it. Removing
    // it stops delivery only; the bridge keeps running.
    virtual void setEventHandler(EventHandler handler) = 0;

    // Starts observing. Throws `WayruneError` (permissionDenied of accessibility) when
    // the process is not trusted for Accessibility; does nothing when already running.
    virtual void start() = 0;
    // Stops observing; emits nothing for open dialogs. Never fails.
    virtual void stop() = 0;

    // The dialog's file name and selection now, or nothing (no such dialog, no name
    // field).
    virtual std::optional<FilenameSnapshot> snapshotFilename(const Uuid& panelID) = 0;
    // Whether the user typed into the dialog within the last `within` seconds.
    virtual bool isUserTyping(const Uuid& panelID, double within) = 0;

    // Takes the dialog to `path`, keeping a Save dialog's file name when
    // `protectFilename`.
    virtual Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename) = 0;
    // As above, and when `respectTypingGuard` declines to jump while the user types. The
    // default ignores the guard and forwards to the three-argument jump.
    virtual Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename,
                                   bool respectTypingGuard) {
        static_cast<void>(respectTypingGuard);
        return jump(panelID, std::move(path), protectFilename);
    }
    // Takes the dialog back to where it was before the last jump.
    virtual Task<JumpOutcome> undoLastJump(Uuid panelID) = 0;
    // The entry that `undoLastJump` would use, if any.
    virtual std::optional<UndoEntry> undoEntry(const Uuid& panelID) const = 0;

    // Whether the system's own demonstration Save dialog is open. Ignored by default.
    virtual void setSelfDemoPanelActive(bool active) { static_cast<void>(active); }
};

}  // namespace wayrune
