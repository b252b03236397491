#include <algorithm>
#include <exception>
#include <utility>

#include "PanelBridge/AXPanelBridge.hpp"
#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune {

namespace {

// A file counts as this save's when it was written at most this long before the dialog
// was last seen (the application may write while the dialog is still closing).
constexpr double saveLeadTime = 0.75;
// A double-clicked file closes an Open dialog once the application has taken in the
// choice, which a busy one takes longer to do than a button's click.
constexpr double fileListClickWindow = 2.0;
// The end of a process is noticed later than a closed window: the application first does
// what the dialog was for, then tears itself down, and the workspace looks for its end
// for up to 6 s after its last window went. A click or key explains it for that long.
constexpr double endedProcessWindow = 7.0;
// A panel service's dialog is watched this many times longer: Firefox, answered by the
// desktop portal, wrote a page more than 4 s after the dialog went on a loaded machine.
constexpr std::int64_t clientWriteFactor = 5;

}  // namespace

void AXPanelBridge::resolveDismissal(const TrackedPanel& panel, bool processEnded) {
    // The event handler may have stopped the bridge while this pass ran.
    if (!running)
        return;
    const auto run = runs;
    const double appearedAt = panel.info.appearedAt;
    bool onConfirm = false;
    bool inFileList = false;
    const double clickWindow = processEnded ? endedProcessWindow : recentClickWindow;
    if (const auto click = input.recentClick(appearedAt, clickWindow)) {
        onConfirm = panel.confirmFrame && panel.confirmFrame->contains(*click);
        if (panel.cancelFrame && panel.cancelFrame->contains(*click)) {
            finishDismissal(panel, false);
            return;
        }
    }
    // A dialog that closed at a click in its file list, with no key since, opened what
    // was clicked there (a double-click, or a single one where the toolkit opens on one).
    if (const auto click = input.recentClick(appearedAt, fileListClickWindow)) {
        inFileList = std::any_of(panel.fileListFrames.begin(), panel.fileListFrames.end(),
                                 [&](const AXRect& frame) { return frame.contains(*click); });
    }
    if (!onConfirm && !inFileList && input.wasCancelledByKey(appearedAt)) {
        finishDismissal(panel, false);
        return;
    }
    if (!panel.knownDirectory) {
        finishDismissal(panel, false);
        return;
    }
    // Return or Enter pressed by the user (not one of a jump's keys) since the dialog came.
    bool confirmedByKey = false;
    if (const auto at = input.confirmedByKeyAt(
            appearedAt, processEnded ? endedProcessWindow : CancelKeyTracker::cancelWindow)) {
        confirmedByKey = !guard.isNearSyntheticKey(*at);
    }
    switch (panel.info.action) {
        case PanelActionType::open:
            // A selection alone does not say that a quitting application opened it.
            finishDismissal(panel,
                            onConfirm || inFileList ||
                                (panel.lastSelectedItemCount > 0 &&
                                 (processEnded ? confirmedByKey : panel.lastConfirmButtonEnabled)));
            return;
        case PanelActionType::unknown:
            finishDismissal(panel, false);
            return;
        case PanelActionType::save:
            break;
    }

    std::optional<std::string> filename;
    if (panel.lastFilename && !panel.lastFilename->empty()) {
        // A name that cannot be one file in the dialog's folder was never saved there.
        if (!PanelDirectoryResolver::isSafeComponent(*panel.lastFilename)) {
            finishDismissal(panel, false);
            return;
        }
        filename = panel.lastFilename;
    } else if (!onConfirm) {
        finishDismissal(panel, false);
        return;
    }
    // An application that quits as its dialog closes (a chooser that prints the chosen
    // path for its caller, an editor that exits once it has saved) may leave no file
    // behind for the probe, or write it only after we stopped looking.
    if (processEnded && (onConfirm || confirmedByKey)) {
        finishDismissal(panel, true);
        return;
    }

    SaveProbe probe;
    probe.directory = *panel.knownDirectory;
    probe.filename = filename;
    // A process's end is noticed seconds after its last write: any file of that name
    // written while its dialog was up counts.
    // The pass that misses a dialog can come a while after it went (while a jump into the
    // application's next dialog runs, or the application is busy showing it).
    const double lastSeen = std::min(clock.now(), panel.lastSeenAt);
    probe.since = processEnded ? appearedAt : std::max(lastSeen - saveLeadTime, appearedAt);
    probe.client = panel.info.host.bundleID;
    probe.clickedSave = onConfirm;
    probe.writtenByClient = panel.info.servicePID.has_value();

    emit(PanelEvent::awaitingSave(panel.info.id));
    // Stopped by the handler: no confirmation may follow, even when it started the bridge
    // again.
    if (runs != run)
        return;
    CancelSource cancel;
    const auto serial = nextDismissalSerial++;
    box->setDismissalTask(panel.info.id, BridgeCleanupBox::DismissalTask{serial, cancel});
    auto task = runDismissal(anchor, box, panel, std::move(probe), cancel.token(), serial,
                             onConfirm || confirmedByKey);
    spawn(loop, std::move(task));
}

void AXPanelBridge::finishDismissal(const TrackedPanel& panel, bool confirmed) {
    if (!running)
        return;
    undo.remove(panel.info.id);
    jumps.erase(panel.info.id);
    emit(PanelEvent::dismissed(panel.info.id, confirmed, panel.knownDirectory));
}

Task<bool> AXPanelBridge::savedFileAppeared(SaveProbe probe, CancelToken token) {
    return watchForSavedFile(anchor, loop, worker, axDriver, std::move(probe), std::move(token));
}

Task<bool> AXPanelBridge::watchForSavedFile(std::weak_ptr<Anchor> anchor, MainLoop& loop,
                                            std::shared_ptr<WorkerExecutor> worker,
                                            std::shared_ptr<PanelAXDriver> driver, SaveProbe probe,
                                            CancelToken token) {
    std::int64_t checks = 1;
    if (const auto* bridge = bridgeOf(anchor))
        checks = std::max<std::int64_t>(1, bridge->tuningValues.saveConfirmChecks);
    if (probe.writtenByClient)
        checks *= clientWriteFactor;
    std::optional<double> previous;
    for (std::int64_t i = 0; i < checks; ++i) {
        const auto* bridge = bridgeOf(anchor);
        if (!bridge || token.isCancelled() || !bridge->isRunning())
            co_return false;
        const double interval = bridge->tuningValues.saveConfirmInterval;

        // The driver is held by the job, so its file system outlives a bridge that goes
        // while the job runs.
        auto inspection = [probe, previous, driver, token] {
            return probe.inspect(previous, driver->fileSystem(), token);
        };
        SaveProbe::Result result;
        bool failed = false;
        try {
            result = co_await worker->run(loop, inspection);
        } catch (const std::exception&) {
            failed = true;  // an inspection that fails confirms nothing; the next may
        }
        if (!failed) {
            if (result.confirmed)
                co_return true;
            previous = result.directoryDate;
        }

        if (i + 1 < checks) {
            if (interval > 0) {
                try {
                    co_await sleep(loop, interval, token);
                } catch (const CancelledError&) {
                    co_return false;
                }
            } else {
                co_await yieldToLoop(loop);
            }
        }
    }
    co_return false;
}

Task<void> AXPanelBridge::runDismissal(std::weak_ptr<Anchor> anchor,
                                       std::shared_ptr<BridgeCleanupBox> box, TrackedPanel panel,
                                       SaveProbe probe, CancelToken token, std::uint64_t serial,
                                       bool userConfirmed) {
    if (auto* bridge = bridgeOf(anchor)) {
        auto watch = watchForSavedFile(anchor, bridge->loop, bridge->worker, bridge->axDriver,
                                       std::move(probe), token);
        bool confirmed = co_await std::move(watch);
        bridge = bridgeOf(anchor);
        // The application left once the user had confirmed (a chooser that hands the path
        // to its caller and quits): nobody is left to write the file we watched for.
        if (!confirmed && userConfirmed && bridge && !bridge->axDriver->processExists(panel.pid))
            confirmed = true;
        if (bridge && !token.isCancelled() && bridge->isRunning())
            bridge->finishDismissal(panel, confirmed);
    }
    box->removeDismissalTask(panel.info.id, serial);
}

}  // namespace wayrune
