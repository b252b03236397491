#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"
#include "PanelBridge/BridgeCleanupBox.hpp"
#include "PanelBridge/Detection/AXTreeScanner.hpp"
#include "PanelBridge/Detection/PanelProbeReport.hpp"
#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"
#include "PanelBridge/Driver/AXNodeAttributes.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Driver/AXObservedEvent.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/Host/HostAppTracker.hpp"
#include "PanelBridge/Host/WorkspaceEventSource.hpp"
#include "PanelBridge/Input/SyntheticInput.hpp"
#include "PanelBridge/Input/TypingGuard.hpp"
#include "PanelBridge/Jump/FolderJump.hpp"
#include "PanelBridge/Jump/PanelNavigationHost.hpp"
#include "PanelBridge/Jump/PanelUndoStacks.hpp"
#include "PanelBridge/Jump/SaveProbe.hpp"
#include "PanelBridge/PanelBridgeTuning.hpp"
#include "PanelBridge/PanelStateMachine.hpp"
#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/Protocols/PanelBridgeProtocol.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// What a bridge can be given beyond its seams; every field has a working default.
struct AXPanelBridgeOptions {
    PanelBridgeTuning tuning = {};
    // Runs the saved-file inspections away from the main thread; a one-thread pool when
    // none is given.
    std::shared_ptr<WorkerExecutor> worker = nullptr;
    // This application's information dictionary (`AppBundle::main()` when none) and
    // process (0: the current process); its own demonstration dialog is watched as theirs.
    const AppBundle* bundle = nullptr;
    std::int32_t selfPID = 0;
    // Makes the identifiers of new dialogs; random when none is given.
    std::shared_ptr<UuidGenerator> ids = nullptr;
};

// The dialog bridge: finds the system Open and Save dialogs that other applications show,
// follows each from its appearance to its dismissal, reports every step as a `PanelEvent`
// to one handler, and drives a dialog to a folder (`FolderJump`).
//
// It learns about other processes from Accessibility notifications of the watched
// processes and from the workspace, each leading to a debounced rescan, and from a poll
// timer whose interval adapts to what is watched. Confined to the main thread: every
// operation, notification, timer and task runs there, except the file-system reads of a
// save confirmation. The bridge must outlive the jump and undo tasks it hands out; its
// own timers and save confirmations hold it weakly and end with it.
class AXPanelBridge final : public PanelBridgeProtocol, public PanelNavigationHost {
public:
    using Detection = PanelDetection;

    // `driver` is every Accessibility read, observer and synthetic key; `workspace`
    // (optional) keeps the host tracker current. The loop and the clock (dates, seconds
    // since 1970) must outlive the bridge.
    AXPanelBridge(MainLoop& loop, const WallClock& clock, std::shared_ptr<PanelAXDriver> driver,
                  std::unique_ptr<WorkspaceEventSource> workspace,
                  AXPanelBridgeOptions options = {});
    // The production bridge: the system driver, and the system workspace watched through
    // its event source. `selfAccessibility`, when given, is the driver's in-process source
    // for this application's own windows (its demonstration dialog).
    AXPanelBridge(MainLoop& loop, const WallClock& clock, AXPanelBridgeOptions options = {},
                  std::unique_ptr<AtspiSource> selfAccessibility = nullptr);
    ~AXPanelBridge() override;
    AXPanelBridge(const AXPanelBridge&) = delete;
    AXPanelBridge& operator=(const AXPanelBridge&) = delete;

    // ---- Lifecycle and events ----------------------------------------------------------

    bool isRunning() const override { return running; }
    // The newest tracked dialog, if any.
    std::optional<ActivePanelInfo> activePanel() const override;
    std::optional<HostAppInfo> lastHostApp() const override { return hostTracker.lastHostApp; }
    // Events emitted while there is no handler are dropped.
    void setEventHandler(EventHandler handler) override;
    // Throws `WayruneError` (permissionDenied of accessibility) without Accessibility trust,
    // leaving the bridge stopped; does nothing when running already. Otherwise observes the
    // watched processes and runs one detection pass at once.
    void start() override;
    // Forgets every tracked dialog, observer, timer and pending save confirmation. Emits
    // nothing. The known folders, the tuning and the typing-guard interval stay.
    void stop() override;
    // While set, this application's own process is watched like a host application.
    void setSelfDemoPanelActive(bool active) override;

    // Every tracked dialog, oldest first.
    std::vector<ActivePanelInfo> activePanels() const;
    // The distinct processes among the panel services and the last host application.
    std::int64_t watchedProcessCount() const;
    // One detection pass at once.
    void rescan() { rescanNow(); }

    const PanelBridgeTuning& tuning() const override { return tuningValues; }
    void setTuning(const PanelBridgeTuning& tuning) { tuningValues = tuning; }
    double typingGuardInterval() const override { return guardInterval; }
    void setTypingGuardInterval(double seconds) { guardInterval = seconds; }

    // The interval the poll timer should run at for what is watched now.
    double pollInterval() const;
    // The interval of the running poll timer; 0 when none runs.
    double currentPollInterval() const { return pollIntervalNow; }
    const std::set<std::int32_t>& observedPIDs() const { return observed; }
    // Folders the dialogs showed, newest first, at most 32.
    const std::vector<std::string>& recentKnownDirectories() const { return knownDirectories; }
    HostAppTracker& tracker() { return hostTracker; }
    PanelAXDriver& driver() { return *axDriver; }
    const BridgeCleanupBox& cleanupBox() const { return *box; }

    // ---- Jumps, undo and the file name ---------------------------------------------------

    std::optional<FilenameSnapshot> snapshotFilename(const Uuid& panelID) override;
    bool isUserTyping(const Uuid& panelID, double within) override;
    // The three-argument jump respects the typing guard.
    Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename) override;
    Task<JumpOutcome> jump(Uuid panelID, std::string path, bool protectFilename,
                           bool respectTypingGuard) override;
    Task<JumpOutcome> undoLastJump(Uuid panelID) override;
    std::optional<UndoEntry> undoEntry(const Uuid& panelID) const override;

    // ---- Detection ---------------------------------------------------------------------

    // One full pass: scans the candidate processes, merges the two views of one dialog,
    // lets the state machine decide, keeps the observations in step, emits the events and
    // hands vanished dialogs to the dismissal decision. Does nothing while stopped or while
    // a jump runs. Ends early when the event handler stops the bridge.
    void rescanNow();
    // Panel-service processes first, then the others, each group ascending.
    std::vector<std::int32_t> serviceFirst(const std::set<std::int32_t>& pids) const;
    // Whether one of `before`, the process's windows at the start of a pass, is no longer
    // listed, or the list cannot be read.
    bool windowsChangedMeanwhile(std::int32_t pid, const std::vector<AXNodeRef>& before);
    // The dialogs among a process's windows (and their sheets), in window order, skipping
    // the nodes in `excluding`.
    std::vector<Detection> detectPanels(std::int32_t pid, const std::vector<AXNodeRef>& windows,
                                        const std::unordered_set<AXNodeRef>& excluding);
    std::optional<Detection> detect(const AXNodeRef& root, const AXNodeAttributes& rootAttributes,
                                    std::int32_t pid, bool isService) override;
    std::optional<Detection> redetect(const TrackedPanel& panel) override;
    // Whether `later` is the other view of the dialog `earlier`: one drawn by the panel
    // service and one by the host itself, for the same host process and action, with
    // compatible file names, and frames within 3 points of each other or identical
    // confirm and cancel buttons. `earlier` must have an area and no mirror yet.
    static bool isMirror(const DetectedPanel& earlier, const DetectedPanel& later);
    // Moves the normalised folder to the front of the known folders.
    void recordKnownDirectory(const std::optional<std::string>& path) override;
    // Hands the event to the handler, synchronously; nothing is queued or merged.
    void emit(const PanelEvent& event) override;
    // Requests a pass after `delay` (the debounce when none). A pending request is neither
    // moved nor replaced, so a burst of notifications costs one pass. Nothing while stopped.
    void scheduleRescan(std::optional<double> delay = std::nullopt) override;

    // The diagnostic probe: one report per dialog found in the known processes and in
    // `extraPIDs`, without changing what is tracked and without emitting. Never fails.
    std::vector<PanelProbeReport> probePanels(const std::set<std::int32_t>& extraPIDs = {});

    // ---- Dismissal ---------------------------------------------------------------------

    // Decides how a vanished dialog ended: `dismissed` at once, or `awaitingSave` and a
    // save confirmation that emits `dismissed` later. Nothing while stopped. When its
    // process ended with it, the user's own click on the accept button or confirm key
    // decides, since an application that quits may never write the file.
    void resolveDismissal(const TrackedPanel& panel, bool processEnded = false);
    // Emits `dismissed` with the dialog's last known folder; nothing while stopped.
    void finishDismissal(const TrackedPanel& panel, bool confirmed);
    // Inspects the probe's folder up to `saveConfirmChecks` times (five times as many for
    // a panel service's dialog), `saveConfirmInterval` apart; true as soon as a matching file is there. False when `token` is cancelled or
    // the bridge stops or goes meanwhile.
    Task<bool> savedFileAppeared(SaveProbe probe, CancelToken token = {});
    static bool filenameMatchesSavedEntry(std::string_view expected, std::string_view candidate) {
        return SaveProbe::filenameMatchesSavedEntry(expected, candidate);
    }
    static bool isDeduplicatedStem(std::string_view candidate, std::string_view base) {
        return SaveProbe::isDeduplicatedStem(candidate, base);
    }

    // ---- Notifications -------------------------------------------------------------------

    // One Accessibility notification of a watched process.
    void handleObservation(const AXObservedEvent& event);
    // A process quit: its dialogs end as dialogs that closed with it.
    void processTerminated(std::int32_t pid);
    // Observes the processes that should be watched and stops observing the others.
    void refreshObservations();
    // Replaces the poll timer when the interval for what is watched has changed.
    void updatePollTimer();

    // ---- What the jump sees -----------------------------------------------------------

    bool isSelfDemoPanelActive() const override { return hostTracker.isSelfDemoPanelActive; }
    PanelStateMachine& machine() override { return stateMachine; }
    PanelUndoStacks& undoStacks() override { return undo; }
    TypingGuard& typing() override { return guard; }
    std::set<Uuid>& jumpsInProgress() override { return jumps; }

private:
    // What timers and tasks hold instead of the bridge, so they can tell it has gone.
    struct Anchor {
        AXPanelBridge* bridge = nullptr;
    };

    static AXPanelBridge* bridgeOf(const std::weak_ptr<Anchor>& weak) {
        const auto strong = weak.lock();
        return strong ? strong->bridge : nullptr;
    }
    static Task<bool> watchForSavedFile(std::weak_ptr<Anchor> anchor, MainLoop& loop,
                                        std::shared_ptr<WorkerExecutor> worker,
                                        std::shared_ptr<PanelAXDriver> driver, SaveProbe probe,
                                        CancelToken token);
    static Task<void> runDismissal(std::weak_ptr<Anchor> anchor,
                                   std::shared_ptr<BridgeCleanupBox> box, TrackedPanel panel,
                                   SaveProbe probe, CancelToken token, std::uint64_t serial,
                                   bool userConfirmed);

    // Whether a changed value is a text the user may have typed: a text field of a dialog's
    // process, its name field only once it holds another name than the dialog came up with.
    bool isUserTextChange(const std::optional<AXNodeRef>& node, std::int32_t pid);
    std::set<std::int32_t> desiredPIDs() const;
    void debounceFired();
    void observeElement(const std::optional<AXNodeRef>& node, std::int32_t pid);
    void unobserveElement(const std::optional<AXNodeRef>& node, std::int32_t pid);
    bool isServicePID(std::int32_t pid) const { return hostTracker.servicePIDs.contains(pid); }

    MainLoop& loop;
    const WallClock& clock;
    std::shared_ptr<PanelAXDriver> axDriver;
    std::unique_ptr<WorkspaceEventSource> workspace;
    std::shared_ptr<WorkerExecutor> worker;

    bool running = false;
    // Counts starts and stops, so that work begun in one run can tell it is over even when
    // the event handler stopped and started the bridge again meanwhile.
    std::uint64_t runs = 0;
    double guardInterval = 0.8;
    PanelBridgeTuning tuningValues;
    HostAppTracker hostTracker;
    AXTreeScanner scanner;
    PanelStateMachine stateMachine;
    PanelUndoStacks undo;
    TypingGuard guard;
    EventHandler eventHandler;
    std::set<std::int32_t> observed;
    std::set<Uuid> jumps;
    std::vector<std::string> knownDirectories;
    std::shared_ptr<BridgeCleanupBox> box = std::make_shared<BridgeCleanupBox>();
    double pollIntervalNow = 0;
    // New window content is awaited (a window or sheet appeared, the focus moved, a panel
    // service started) until a pass finds a dialog, or the next pass after it when that
    // finds none; a process that cannot list its windows meanwhile is waited for until
    // `windowContentUntil` (clock seconds).
    bool awaitingWindowContent = false;
    double windowContentUntil = 0;
    double windowContentDelay = 0;  // until the next look
    void awaitWindowContent();
    // The processes that listed their windows at least once, and those that let a whole
    // wait for new window content pass without ever doing so (no longer waited for);
    // both forgotten when the process ends.
    std::unordered_set<std::int32_t> answeredPIDs;
    std::unordered_set<std::int32_t> silentPIDs;

    PanelDirectoryResolver resolver;
    SyntheticInput input;
    FolderJump folderJump;
    std::uint64_t nextDismissalSerial = 1;
    std::shared_ptr<Anchor> anchor;
};

}  // namespace wayrune
