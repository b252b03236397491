#include "PanelBridge/AXPanelBridge.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "WayruneCore/Permissions.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// The roles that take typed text.
// A combo box is not among them: an editable one is typed into through its own text field,
// and a toolkit sets the others' values itself as it builds a dialog.
constexpr std::array<std::string_view, 2> textInputRoles{"AXTextField", "AXTextArea"};

}  // namespace

AXPanelBridge::AXPanelBridge(MainLoop& loop, const WallClock& clock,
                             std::shared_ptr<PanelAXDriver> driver,
                             std::unique_ptr<WorkspaceEventSource> workspace,
                             AXPanelBridgeOptions options)
    : loop(loop),
      clock(clock),
      axDriver(driver ? std::move(driver)
                      : throw WayruneError::invalidInput("AXPanelBridge needs a driver")),
      workspace(std::move(workspace)),
      worker(options.worker ? std::move(options.worker)
                            : std::make_shared<ThreadPoolWorkerExecutor>(1)),
      tuningValues(options.tuning),
      hostTracker(options.bundle ? *options.bundle : AppBundle::main(), options.selfPID),
      stateMachine(1.0, std::move(options.ids)),
      resolver(axDriver->fileSystem()),
      input(*axDriver, loop, clock),
      folderJump(*this, *axDriver, input, loop, clock, scanner, hostTracker.selfPID()),
      anchor(std::make_shared<Anchor>(Anchor{this})) {}

AXPanelBridge::~AXPanelBridge() {
    // Timers and save confirmations that are still to come find the anchor gone.
    anchor.reset();
    box->invalidateAll();
    if (workspace)
        workspace->stop();
    if (running) {
        input.removeKeyMonitors();
        axDriver->unobserveAll();
        axDriver->setHandler({});
    }
}

// ---- Lifecycle ----------------------------------------------------------------------

std::optional<ActivePanelInfo> AXPanelBridge::activePanel() const {
    const auto panels = stateMachine.activePanels();
    if (panels.empty())
        return std::nullopt;
    return panels.back().info;
}

std::vector<ActivePanelInfo> AXPanelBridge::activePanels() const {
    std::vector<ActivePanelInfo> infos;
    for (const auto& panel : stateMachine.activePanels())
        infos.push_back(panel.info);
    return infos;
}

std::int64_t AXPanelBridge::watchedProcessCount() const {
    std::set<std::int32_t> pids;
    for (const auto& [pid, name] : hostTracker.servicePIDs)
        pids.insert(pid);
    if (hostTracker.lastHostApp)
        pids.insert(hostTracker.lastHostApp->pid);
    return static_cast<std::int64_t>(pids.size());
}

void AXPanelBridge::setEventHandler(EventHandler handler) {
    eventHandler = std::move(handler);
}

void AXPanelBridge::emit(const PanelEvent& event) {
    // A copy: the handler may replace itself while it runs.
    if (const auto handler = eventHandler)
        handler(event);
}

void AXPanelBridge::start() {
    if (!axDriver->isProcessTrusted())
        throw WayruneError::permissionDenied(PermissionKind::accessibility);
    if (running)
        return;
    running = true;
    ++runs;

    const std::weak_ptr<Anchor> weak = anchor;
    axDriver->setHandler([weak](const AXObservedEvent& event) {
        if (auto* bridge = bridgeOf(weak))
            bridge->handleObservation(event);
    });
    hostTracker.onServiceLaunched = [weak](std::int32_t) {
        if (auto* bridge = bridgeOf(weak)) {
            bridge->awaitWindowContent();
            bridge->refreshObservations();
            bridge->scheduleRescan();
        }
    };
    hostTracker.onProcessTerminated = [weak](std::int32_t pid) {
        if (auto* bridge = bridgeOf(weak))
            bridge->processTerminated(pid);
    };
    hostTracker.onHostChanged = [weak](const std::optional<HostAppInfo>&) {
        if (auto* bridge = bridgeOf(weak)) {
            bridge->refreshObservations();
            bridge->scheduleRescan();
        }
    };
    if (workspace) {
        workspace->start(hostTracker, [weak] {
            if (auto* bridge = bridgeOf(weak))
                bridge->scheduleRescan();
        });
    }
    refreshObservations();
    rescanNow();
}

void AXPanelBridge::stop() {
    if (!running)
        return;
    running = false;
    ++runs;
    if (workspace)
        workspace->stop();
    box->invalidateAll();
    pollIntervalNow = 0;
    awaitingWindowContent = false;
    input.removeKeyMonitors();
    axDriver->unobserveAll();
    axDriver->setHandler({});
    observed.clear();
    hostTracker.onServiceLaunched = nullptr;
    hostTracker.onServiceTerminated = nullptr;
    hostTracker.onProcessTerminated = nullptr;
    hostTracker.onHostChanged = nullptr;
    hostTracker.reset();
    stateMachine.removeAll();
    undo.stacks.clear();
    guard.reset();
    jumps.clear();
}

void AXPanelBridge::setSelfDemoPanelActive(bool active) {
    if (hostTracker.isSelfDemoPanelActive == active)
        return;
    hostTracker.isSelfDemoPanelActive = active;
    if (running) {
        refreshObservations();
        scheduleRescan(0.05);
    }
}

// ---- Observation --------------------------------------------------------------------

std::set<std::int32_t> AXPanelBridge::desiredPIDs() const {
    std::set<std::int32_t> pids;
    for (const auto& [pid, name] : hostTracker.servicePIDs)
        pids.insert(pid);
    if (hostTracker.lastHostApp)
        pids.insert(hostTracker.lastHostApp->pid);
    if (hostTracker.isSelfDemoPanelActive)
        pids.insert(hostTracker.selfPID());
    for (const auto& [key, panel] : stateMachine.panels)
        pids.insert(panel.pid);
    return pids;
}

void AXPanelBridge::refreshObservations() {
    if (!running)
        return;
    const auto desired = desiredPIDs();
    for (const auto pid : std::set<std::int32_t>(observed)) {
        if (!desired.contains(pid)) {
            axDriver->unobserve(pid);
            observed.erase(pid);
        }
    }
    for (const auto pid : desired) {
        if (observed.contains(pid))
            continue;
        // Cancel keys are recorded from the first observed process on.
        input.installKeyMonitorsIfNeeded();
        if (axDriver->observe(pid))
            observed.insert(pid);
    }
}

void AXPanelBridge::observeElement(const std::optional<AXNodeRef>& node, std::int32_t pid) {
    if (node && !node->isMock())
        axDriver->observeElement(*node, pid);
}

void AXPanelBridge::unobserveElement(const std::optional<AXNodeRef>& node, std::int32_t pid) {
    if (node && !node->isMock())
        axDriver->unobserveElement(*node, pid);
}

void AXPanelBridge::handleObservation(const AXObservedEvent& event) {
    if (!running)
        return;
    if (!jumps.empty()) {
        // A jump's own keys and writes must not start passes that change what it drives.
        for (const auto& [key, panel] : stateMachine.panels) {
            if (jumps.contains(panel.info.id) &&
                (event.pid == panel.pid || event.pid == panel.info.host.pid)) {
                return;
            }
        }
    }
    const auto& name = event.notification;
    if (name == "AXWindowCreated" || name == "AXSheetCreated" || name == "AXFocusedWindowChanged") {
        awaitWindowContent();
        scheduleRescan();
        return;
    }
    const bool hasDialog =
        std::any_of(stateMachine.panels.begin(), stateMachine.panels.end(),
                    [&](const auto& entry) { return entry.second.pid == event.pid; });
    if (name == "AXValueChanged" || name == "AXSelectedTextChanged") {
        if (!hasDialog)
            return;
        const double now = clock.now();
        // Only a changed text is typing: a toolkit moves the caret and selects the name's
        // stem by itself as its dialog comes up, and the changes it made while building the
        // dialog can reach us after we saw it.
        if (name == "AXValueChanged" && isUserTextChange(event.node, event.pid))
            guard.recordTextActivity(event.pid, now);
        if (!guard.isSuppressed(now))
            scheduleRescan();
        return;
    }
    if (hasDialog)
        scheduleRescan();
}

bool AXPanelBridge::isUserTextChange(const std::optional<AXNodeRef>& node, std::int32_t pid) {
    if (!node)
        return false;
    bool ownsDialog = false;
    for (const auto& [key, panel] : stateMachine.panels) {
        if (panel.filenameNode == node) {
            // The name the dialog came up with is nobody's typing.
            const auto text = axDriver->readText(*node);
            return !text || text->value != panel.info.initialFilename.value_or("");
        }
        ownsDialog = ownsDialog || panel.pid == pid;
    }
    if (!isServicePID(pid) && !ownsDialog)
        return false;
    const auto attributes = axDriver->attributes(*node);
    return std::find(textInputRoles.begin(), textInputRoles.end(), attributes.role) !=
               textInputRoles.end() ||
           attributes.subrole == "AXSearchField";
}

void AXPanelBridge::processTerminated(std::int32_t pid) {
    guard.textActivity.erase(pid);
    answeredPIDs.erase(pid);
    silentPIDs.erase(pid);
    const auto run = runs;
    // A local list: the handler may change what is tracked while it runs.
    const auto removed = stateMachine.remove(pid);
    for (const auto& panel : removed) {
        if (auto task = box->takeDismissalTask(panel.info.id))
            task->cancel.cancel();
        unobserveElement(panel.key, panel.pid);
        unobserveElement(panel.filenameNode, panel.pid);
        if (!running || runs != run)
            continue;  // stopped by the handler: nothing more for this run's dialogs
        // Applications quit right after their dialog's work as often as they quit over
        // an open dialog: each is judged by what the user did, as a closed one is.
        resolveDismissal(panel, true);
    }
    refreshObservations();
    scheduleRescan();
}

// ---- Rescans and polling ------------------------------------------------------------

void AXPanelBridge::scheduleRescan(std::optional<double> delay) {
    if (!running || box->hasDebounceTimer())
        return;
    const double seconds = delay.value_or(tuningValues.rescanDebounce);
    const std::weak_ptr<Anchor> weak = anchor;
    box->setDebounceTimer(loop.after(seconds, [weak] {
        if (auto* bridge = bridgeOf(weak))
            bridge->debounceFired();
    }));
}

void AXPanelBridge::debounceFired() {
    assert(loop.isMainThread());
    if (auto timer = box->takeDebounceTimer())
        timer->cancel();
    rescanNow();
}

double AXPanelBridge::pollInterval() const {
    const auto& t = tuningValues;
    if (!stateMachine.panels.empty())
        return t.activePollInterval;
    if (hostTracker.lastHostApp && !observed.contains(hostTracker.lastHostApp->pid))
        return t.idlePollInterval;
    const bool allServicesObserved =
        std::all_of(hostTracker.servicePIDs.begin(), hostTracker.servicePIDs.end(),
                    [&](const auto& entry) { return observed.contains(entry.first); });
    return allServicesObserved ? t.observedIdlePollInterval : t.idlePollInterval;
}

void AXPanelBridge::updatePollTimer() {
    if (!running)
        return;
    const double interval = pollInterval();
    if (interval == pollIntervalNow)
        return;
    pollIntervalNow = interval;
    if (!(interval > 0)) {
        // A tuning without a usable interval turns polling off rather than failing the pass.
        box->cancelPollTimer();
        return;
    }
    const std::weak_ptr<Anchor> weak = anchor;
    // The loop's timers have no tolerance: the platform's 10 % slack is a power saving
    // the virtual and Qt loops do without.
    box->setPollTimer(loop.every(interval, [weak] {
        if (auto* bridge = bridgeOf(weak)) {
            assert(bridge->loop.isMainThread());
            bridge->rescanNow();
        }
    }));
}

// ---- Jumps, undo and the file name ----------------------------------------------------

std::optional<FilenameSnapshot> AXPanelBridge::snapshotFilename(const Uuid& panelID) {
    return folderJump.protection().snapshotFilename(panelID);
}

bool AXPanelBridge::isUserTyping(const Uuid& panelID, double within) {
    return folderJump.protection().isUserTyping(panelID, within);
}

Task<JumpOutcome> AXPanelBridge::jump(Uuid panelID, std::string path, bool protectFilename) {
    return folderJump.jump(panelID, std::move(path), protectFilename, true);
}

Task<JumpOutcome> AXPanelBridge::jump(Uuid panelID, std::string path, bool protectFilename,
                                      bool respectTypingGuard) {
    return folderJump.jump(panelID, std::move(path), protectFilename, respectTypingGuard);
}

Task<JumpOutcome> AXPanelBridge::undoLastJump(Uuid panelID) {
    return folderJump.undoLastJump(panelID);
}

std::optional<UndoEntry> AXPanelBridge::undoEntry(const Uuid& panelID) const {
    return folderJump.undoEntry(panelID);
}

}  // namespace wayrune
