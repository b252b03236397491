// A dialog closes: a confirmed one teaches its final folder for the context captured when
// it appeared, waiting for a capture that is still running when needed.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

bool isOwnBundleID(std::string_view bundleID) {
    return bundleID == WayruneConstants::bundleIdentifier ||
           bundleID == WayruneConstants::productionBundleIdentifier ||
           bundleID == WayruneConstants::sandboxBundleIdentifier;
}

}  // namespace

void WayruneCoordinator::handlePanelDismissed(const Uuid& panelID, bool confirmed,
                                              std::optional<std::string> finalDirectory) {
    logVerbose([&] {
        return std::string("Panel dismissed (confirmed=") + (confirmed ? "true" : "false") +
               ", folder=" + (finalDirectory ? "known" : "unknown") + ")";
    });
    if (!confirmed) {
        pendingSaves_.erase(panelID);
        detachPanel(panelID, true);
        return;
    }
    const PendingSave* pending = pendingSaves_.find(panelID);
    const PanelTask* task = panelHandlingTasks_.find(panelID);

    // The capture left running at awaitingSave fills the pending save when it ends.
    if (pending && !pending->snapshot && task) {
        startDetached(learnAfterCapture(weak_from_this(), panelID, task->handle,
                                        PanelActionType::save, std::move(finalDirectory)));
        return;
    }

    // Confirmed before the capture finished: keep the capture going and learn once it
    // has filled a pending save of its own.
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!pending && session && !session->snapshot && task &&
        settingsStore_->settings().learnAutomatically) {
        const PanelActionType action = session->panelInfo.action;
        const TaskHandle<void> capture = task->handle;
        pendingSaves_.insertOrAssign(panelID, PendingSave{std::nullopt, runtime_.clock.now()});
        detachPanel(panelID, false);
        startDetached(learnAfterCapture(weak_from_this(), panelID, capture, action,
                                        std::move(finalDirectory)));
        return;
    }

    std::optional<PendingSave> taken = pendingSaves_.erase(panelID);
    std::optional<ActivePanelSession> removed = detachPanel(panelID, true);
    std::optional<ContextSnapshot> snapshot;
    if (taken && taken->snapshot) {
        snapshot = taken->snapshot;
    } else if (removed) {
        snapshot = removed->snapshot;
    }
    const PanelActionType action = removed ? removed->panelInfo.action : PanelActionType::save;
    learn(std::move(snapshot), action, std::move(finalDirectory));
}

Task<void> WayruneCoordinator::learnAfterCapture(std::weak_ptr<WayruneCoordinator> weak,
                                                 Uuid panelID, TaskHandle<void> capture,
                                                 PanelActionType action,
                                                 std::optional<std::string> finalDirectory) {
    try {
        co_await capture;
    } catch (...) {
        // The processing swallows its own failures; nothing to learn from one here.
    }
    auto self = weak.lock();
    if (!self) {
        co_return;
    }
    if (std::optional<PendingSave> pending = self->pendingSaves_.erase(panelID)) {
        self->learn(std::move(pending->snapshot), action, std::move(finalDirectory));
    }
}

void WayruneCoordinator::learn(std::optional<ContextSnapshot> snapshot, PanelActionType action,
                               std::optional<std::string> finalDirectory) {
    if (isPaused_ || dependencies_.isStorageDegraded) {
        return;
    }
    const AppSettings settings = settingsStore_->settings();
    if (!settings.learnAutomatically || !snapshot || !snapshot->isRecordable()) {
        return;
    }
    if (snapshot->captureMethod == "ocr" && !settings.enableWeChatOCR) {
        return;
    }
    if (isOwnBundleID(snapshot->app.bundleID)) {
        return;  // the onboarding's demonstration dialog teaches nothing
    }
    if (!finalDirectory || finalDirectory->empty()) {
        return;
    }
    std::string folder = PathUtilities::normalizeDirectory(*finalDirectory, runtime_.probe);
    // Decided now, so that switching verbose logging on afterwards adds no line for this
    // dialog.
    const bool logResult = settings.verboseLogging;
    startDetached(recordSelection(shared_from_this(), std::move(*snapshot), action,
                                  std::move(folder), logResult));
}

Task<void> WayruneCoordinator::recordSelection(std::shared_ptr<WayruneCoordinator> self,
                                               ContextSnapshot snapshot, PanelActionType action,
                                               std::string folder, bool logResult) {
    if (self->isPaused_) {
        co_return;
    }
    const AppSettings settings = self->settingsStore_->settings();
    if (!settings.learnAutomatically ||
        (snapshot.captureMethod == "ocr" && !settings.enableWeChatOCR)) {
        co_return;
    }
    bool saved = false;
    try {
        const std::optional<MemoryRule> rule =
            co_await self->dependencies_.memoryEngine->recordSelection(snapshot, action, folder);
        saved = rule.has_value();
    } catch (...) {
        // A refused or failed recording counts as nothing saved; the log line says so.
    }
    if (logResult) {
        self->writeDebugLog("Recorded selection (action=" + std::string(toText(action)) +
                            ", saved=" + (saved ? "true" : "false") + ")");
    }
    if (self->settingsStore_->isSettingsWindowOpen) {
        co_await self->settingsStore_->refreshRules();
    }
}

}  // namespace wayrune
