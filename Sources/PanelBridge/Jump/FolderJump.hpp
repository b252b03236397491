#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Jump/FilenameProtection.hpp"
#include "PanelBridge/Jump/GoToFolderSearch.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/JumpOutcome.hpp"
#include "WayruneCore/UndoEntry.hpp"

namespace wayrune {

class PanelAXDriver;
class PanelNavigationHost;
class SyntheticInput;

// Sends a tracked dialog of another application to a folder the way a person would:
// Command-Shift-G opens the dialog's own Go-to-Folder sheet, the path is typed into its
// field, the sheet is confirmed, and the jump waits until the sheet has closed and the
// dialog shows the folder; a Save dialog's file name is put back afterwards, also when the
// jump failed after its first key. Before every
// step the dialog must still be tracked and in front (with its host accepted), so a jump
// never types into another window. At most one jump or undo runs in the bridge at a time.
// Nothing here throws: every refusal and failure is a `JumpOutcome`, with a reason in the
// interface language. Main thread; the tasks run on the loop.
class FolderJump {
public:
    // Everything given must outlive the jumps. `ownPID` is this program's process, whose
    // demonstration dialog may be driven whatever application is in front.
    FolderJump(PanelNavigationHost& host, PanelAXDriver& driver, SyntheticInput& input,
               MainLoop& loop, const WallClock& clock, AXTreeScanner scanner, std::int32_t ownPID);

    // The jump. `respectTypingGuard` (an automatic jump) calls it off while the user
    // types or once the user has pressed a key or clicked since the dialog appeared, and
    // refuses a dialog whose folder or selection changed since it was seen;
    // `token` is the calling task's cancellation.
    Task<JumpOutcome> jump(Uuid panelID, std::string target, bool protectFilename,
                           bool respectTypingGuard, CancelToken token = {});
    // Takes back the dialog's last jump by navigating to the folder it showed before.
    Task<JumpOutcome> undoLastJump(Uuid panelID, CancelToken token = {});
    // The dialog's last jump that can be taken back, without removing it.
    std::optional<UndoEntry> undoEntry(const Uuid& panelID) const;

    FilenameProtection& protection() { return protection_; }
    GoToFolderSearch& search() { return search_; }

private:
    struct Navigation;
    struct NavigationResult;
    enum class LiveState { ok, interrupted, gone };

    Task<NavigationResult> navigate(Uuid panelID, std::string target,
                                    std::optional<FilenameSnapshot> snapshot, bool automatic,
                                    CancelToken token);
    Task<NavigationResult> drive(Navigation& nav);
    // The checks before the first key: a refusal, or nothing to go on.
    Task<std::optional<NavigationResult>> checkBeforePressing(Navigation& nav);
    bool isCurrent(const Navigation& nav) const;
    bool ownsField(const Navigation& nav, const AXNodeRef& field);
    Task<LiveState> liveAttributes(Navigation& nav);
    Task<std::optional<AXNodeAttributes>> landingAttributes(Navigation& nav);
    bool sheetClosed(const Navigation& nav, const AXScanResult& scan);
    // After a failed navigation: the name the Save dialog held before it, back in its field.
    void putFilenameBack(const Navigation& nav);
    void pressKey(const Navigation& nav, std::uint16_t keyCode, bool command, bool shift);
    std::unordered_set<AXNodeRef> trackedRoots() const;

    PanelNavigationHost& host_;
    PanelAXDriver& driver_;
    SyntheticInput& input_;
    MainLoop& loop_;
    const WallClock& clock_;
    AXTreeScanner scanner_;
    std::int32_t ownPID_;
    GoToFolderSearch search_;
    FilenameProtection protection_;
};

}  // namespace wayrune
