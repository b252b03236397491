// A new dialog: its session, the capture, the resolution, the automatic jump and the
// first bar state. The bar's lists follow in WayruneCoordinatorLists.cpp.

#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// What replaces a recognition capture once recognition is no longer allowed: the
// application alone, which a messenger cannot be learned under.
ContextSnapshot substituteForDisabledRecognition(const ContextSnapshot& captured, double now) {
    ContextSnapshot substitute;
    substitute.app = captured.app;
    substitute.category = captured.category;
    substitute.windowTitle = captured.windowTitle;
    substitute.fallbackKeys = {
        ContextKey{captured.category, ContextSourceType::appOnly, captured.app.bundleID, ""}};
    substitute.captureMethod = "ocr-disabled";
    substitute.capturedAt = now;
    return substitute;
}

}  // namespace

void WayruneCoordinator::handlePanelAppeared(const ActivePanelInfo& panelInfo) {
    if (isPaused_ || panelInfo.host.bundleID.empty() ||
        panelInfo.action == PanelActionType::unknown) {
        return;
    }
    if (auto* previous = panelHandlingTasks_.find(panelInfo.id)) {
        previous->cancel.cancel();  // its entry is replaced below or removed as it ends
    }
    focusedPanelID_ = panelInfo.id;
    dependencies_.floatingHUD->hide();
    const AppSettings settings = settingsStore_->settings();
    if (!settings.enableAutoJump && !settings.learnAutomatically && !settings.showHUD) {
        return;
    }
    ActivePanelSession session;
    session.panelInfo = panelInfo;
    session.resolution = ResolutionResult::empty(panelInfo.action);
    if (panelInfo.currentDirectory) {
        std::string directory =
            PathUtilities::normalizeDirectory(*panelInfo.currentDirectory, runtime_.probe);
        if (!directory.empty()) {
            session.currentDirectory = std::move(directory);
        }
    }
    sessions_.insertOrAssign(panelInfo.id, std::move(session));
    logVerbose([&] {
        return std::string("Panel appeared (action=") + std::string(toText(panelInfo.action)) +
               ", host=" + panelInfo.host.bundleID + ")";
    });

    PanelTask task;
    task.identity = ++nextTaskIdentity_;
    const CancelToken token = task.cancel.token();
    task.handle = spawn(runtime_.loop,
                        runPanelTask(weak_from_this(), panelInfo, settings, token, task.identity));
    panelHandlingTasks_.insertOrAssign(panelInfo.id, std::move(task));
}

Task<void> WayruneCoordinator::runPanelTask(std::weak_ptr<WayruneCoordinator> weak,
                                            ActivePanelInfo panelInfo, AppSettings settings,
                                            CancelToken cancel, std::uint64_t identity) {
    if (weak.expired()) {
        co_return;
    }
    try {
        co_await processPanelAppearance(weak, panelInfo, settings, cancel);
    } catch (...) {
        // The processing reports nothing; whatever went wrong ends it like any other exit.
    }
    if (auto self = weak.lock()) {
        self->endPanelTask(panelInfo.id, identity);
    }
}

void WayruneCoordinator::endPanelTask(const Uuid& panelID, std::uint64_t identity) {
    // A second `appeared` for the same dialog may have stored its own task here already:
    // only this task's own entry is removed, so the replacement stays cancellable.
    const PanelTask* stored = panelHandlingTasks_.find(panelID);
    if (stored && stored->identity == identity) {
        panelHandlingTasks_.erase(panelID);
    }
}

Task<void> WayruneCoordinator::processPanelAppearance(std::weak_ptr<WayruneCoordinator> weak,
                                                      ActivePanelInfo panelInfo,
                                                      AppSettings settings, CancelToken cancel) {
    // No strong reference is held across a suspension: a coordinator that goes meanwhile
    // ends the processing at the next step.
    std::shared_ptr<const ContextProviderProtocol> provider;
    MainLoop* loop = nullptr;
    WorkerExecutor* worker = nullptr;
    {
        auto self = weak.lock();
        if (!self || cancel.isCancelled()) {
            co_return;
        }
        provider = self->dependencies_.contextProvider;
        loop = &self->runtime_.loop;
        worker = &self->runtime_.worker;
    }

    const HostAppInfo host = panelInfo.host;
    const auto capture = [provider, host, settings, cancel] {
        return provider->captureContext(host, settings, cancel);
    };
    std::optional<ContextSnapshot> captured = co_await worker->run(*loop, capture);

    std::optional<ContextSnapshot> snapshot;
    std::shared_ptr<MemoryEngineProtocol> engine;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        snapshot = self->acceptCapture(panelInfo, std::move(captured), cancel);
        if (!snapshot || cancel.isCancelled()) {
            co_return;
        }
        const AppSettings& current = self->settingsStore_->settings();
        if (!current.showHUD && !current.enableAutoJump) {
            co_return;  // only learning is on: the session keeps its snapshot
        }
        engine = self->dependencies_.memoryEngine;
    }

    ResolutionResult resolution = ResolutionResult::empty(panelInfo.action);
    try {
        const ContextSnapshot request = *snapshot;
        resolution = co_await engine->resolve(request, panelInfo.action, settings);
    } catch (...) {
        // An unreadable store resolves to nothing; the bar still comes.
        resolution = ResolutionResult::empty(panelInfo.action);
    }

    AppearancePlan plan;
    std::shared_ptr<PanelBridgeProtocol> bridge;
    {
        auto self = weak.lock();
        if (!self || !self->storeResolution(panelInfo.id, resolution, cancel)) {
            co_return;
        }
        plan = self->planAppearance(panelInfo, settings, *snapshot, resolution);
        bridge = self->dependencies_.panelBridge;
    }

    Verdict verdict = plan.verdict;
    bool canUndo = false;
    if (plan.jumpTarget) {
        const std::string target = *plan.jumpTarget;
        const JumpOutcome outcome =
            co_await bridge->jump(panelInfo.id, target, settings.protectFilename, true);
        auto self = weak.lock();
        if (!self || cancel.isCancelled() || !self->sessions_.contains(panelInfo.id)) {
            co_return;
        }
        const auto result = autoJumpResult(outcome, resolution.best->displayName, resolution,
                                           panelInfo.action, bridge->undoEntry(panelInfo.id));
        if (!result) {
            co_return;  // the dialog went during the jump
        }
        self->applyAutoJumpOutcome(panelInfo, outcome, *result);
        verdict = Verdict{result->decision, result->status};
        canUndo = result->canUndo;
    }

    std::optional<AppSettings> listSettings;
    {
        auto self = weak.lock();
        if (!self) {
            co_return;
        }
        listSettings = self->presentHUD(panelInfo, *snapshot, resolution, verdict, canUndo,
                                        plan.offerRecognition, cancel);
    }
    if (!listSettings) {
        co_return;
    }
    const AppSettings current = *listSettings;
    const TriggerDecision decision = verdict.decision;
    co_await fillLists(weak, panelInfo.id, current, resolution, decision, cancel);
}

std::optional<ContextSnapshot> WayruneCoordinator::acceptCapture(
    const ActivePanelInfo& panelInfo, std::optional<ContextSnapshot> captured,
    const CancelToken& cancel) {
    if (!captured) {
        logVerbose([] { return std::string("Context capture gave nothing"); });
        return std::nullopt;
    }
    // A capture of another application than the dialog's host (the user switched away
    // meanwhile) would teach the wrong context.
    const HostAppInfo& host = panelInfo.host;
    if (captured->app.bundleID != host.bundleID || captured->app.appName != host.appName ||
        captured->app.pid != host.pid) {
        logVerbose([] { return std::string("Context capture refused: another application"); });
        return std::nullopt;
    }
    ContextSnapshot snapshot = std::move(*captured);
    const AppSettings current = settingsStore_->settings();
    if (snapshot.captureMethod == "ocr" && !current.enableWeChatOCR) {
        snapshot = substituteForDisabledRecognition(snapshot, runtime_.clock.now());
    }
    if (cancel.isCancelled()) {
        return std::nullopt;
    }
    if (PendingSave* pending = pendingSaves_.find(panelInfo.id)) {
        // The dialog began to close while this capture ran: the capture only serves the
        // learning. A recognised chat must describe the moment the dialog closed (the user
        // may have gone to another chat since); a window's title or page, read a moment
        // after the close, is still the one the dialog was opened from.
        const bool allowed = snapshot.captureMethod != "ocr" || current.enableWeChatOCR;
        const bool timely =
            snapshot.captureMethod != "ocr" || snapshot.capturedAt <= pending->closedAt;
        const bool kept = allowed && snapshot.isRecordable() && timely;
        if (kept) {
            pending->snapshot = snapshot;
        }
        logVerbose([&] {
            const char* verdict = kept                       ? "kept"
                                  : !snapshot.isRecordable() ? "not recordable"
                                                             : "not kept";
            return std::string("Context captured for a closing dialog: ") + verdict +
                   " method=" + snapshot.captureMethod;
        });
        return std::nullopt;
    }
    ActivePanelSession* session = sessions_.find(panelInfo.id);
    if (!session) {
        return std::nullopt;
    }
    session->snapshot = snapshot;
    logVerbose([&] {
        if (snapshot.isPrivate) {
            return std::string("Context captured: private window (details redacted)");
        }
        return "Context captured: category=" + std::string(toText(snapshot.category)) +
               " method=" + snapshot.captureMethod + " keyType=" +
               (snapshot.primaryKey ? std::string(toText(snapshot.primaryKey->sourceType))
                                    : std::string("none"));
    });
    return snapshot;
}

bool WayruneCoordinator::storeResolution(const Uuid& panelID, const ResolutionResult& resolution,
                                         const CancelToken& cancel) {
    if (cancel.isCancelled()) {
        return false;
    }
    ActivePanelSession* session = sessions_.find(panelID);
    if (!session) {
        return false;
    }
    session->resolution = resolution;
    return true;
}

WayruneCoordinator::AppearancePlan WayruneCoordinator::planAppearance(
    const ActivePanelInfo& panelInfo, const AppSettings& settings, const ContextSnapshot& snapshot,
    const ResolutionResult& resolution) {
    AppearancePlan plan;
    plan.offerRecognition =
        !snapshot.isPrivate && snapshot.category == AppCategory::instantMessaging &&
        !snapshot.isRecordable() &&
        WeChatOCRProvider::supportedBundleIDs.contains(panelInfo.host.bundleID) &&
        !settings.enableWeChatOCR;

    const ActivePanelSession* session = sessions_.find(panelInfo.id);
    AppearanceFacts facts;
    facts.hostBundleID = panelInfo.host.bundleID;
    facts.action = panelInfo.action;
    facts.snapshot = snapshot;
    facts.resolution = resolution;
    facts.offerRecognition = plan.offerRecognition;
    facts.isStorageDegraded = dependencies_.isStorageDegraded;
    facts.autoJumpAllowed = session && focusedPanelID_ == panelInfo.id &&
                            !session->directoryChanged && !session->hudDismissedByUser &&
                            isPanelRelevantAppFrontmost(*session) &&
                            settingsStore_->settings().enableAutoJump;
    plan.verdict = initialVerdict(facts);
    if (plan.verdict.decision != TriggerDecision::autoJump) {
        return plan;
    }

    const std::string& name = resolution.best->displayName;
    const std::string target =
        PathUtilities::normalizeDirectory(resolution.best->path, runtime_.probe);
    std::string current;
    if (session && session->currentDirectory) {
        current = PathUtilities::normalizeDirectory(*session->currentDirectory, runtime_.probe);
    }
    if (current.empty()) {
        plan.verdict = {
            TriggerDecision::suggestOnly,
            HUDStatus::info(L10n("Initial folder ambiguous — click chip to jump to " + name,
                                 "当前初始目录不确定 · 点击胶囊可跳转至 " + name))};
    } else if (current == target) {
        plan.verdict.status =
            HUDStatus::info(L10n("Already in remembered folder: " + name, "已在记忆目录：" + name));
    } else if (dependencies_.panelBridge->isUserTyping(panelInfo.id,
                                                       settings.typingGuardInterval)) {
        plan.verdict = {TriggerDecision::suggestOnly,
                        HUDStatus::warning(L10n("Typing detected — downgraded to suggestion",
                                                "检测到正在打字，已降级为建议"))};
        logVerbose([] { return std::string("Auto-jump downgraded: user typing detected"); });
    } else {
        plan.jumpTarget = target;
    }
    return plan;
}

void WayruneCoordinator::applyAutoJumpOutcome(const ActivePanelInfo& panelInfo,
                                              const JumpOutcome& outcome,
                                              const AutoJumpResult& result) {
    if (result.newDirectory) {
        if (ActivePanelSession* session = sessions_.find(panelInfo.id)) {
            session->currentDirectory = result.newDirectory->empty()
                                            ? std::nullopt
                                            : std::optional<std::string>(*result.newDirectory);
        }
    }
    if (result.countsAsAutoJump) {
        settingsStore_->recordAutoJump();
    }
    if (const auto* succeeded = outcome.get<JumpOutcome::Succeeded>()) {
        logVerbose([&] {
            return std::string("Auto-jump succeeded (filenameRestored=") +
                   boolText(succeeded->filenameRestored) + ")";
        });
    } else if (outcome.get<JumpOutcome::TargetUnavailable>()) {
        logVerbose([] { return std::string("Auto-jump skipped: target unavailable"); });
    } else if (const auto* failed = outcome.get<JumpOutcome::Failed>()) {
        logVerbose([&] { return "Auto-jump failed: " + failed->reason; });
    } else if (outcome.get<JumpOutcome::CancelledUserTyping>()) {
        logVerbose([] { return std::string("Auto-jump cancelled by typing guard"); });
    }
}

std::optional<AppSettings> WayruneCoordinator::presentHUD(const ActivePanelInfo& panelInfo,
                                                          const ContextSnapshot& snapshot,
                                                          const ResolutionResult& resolution,
                                                          const Verdict& verdict, bool canUndo,
                                                          bool offerRecognition,
                                                          const CancelToken& cancel) {
    if (cancel.isCancelled()) {
        return std::nullopt;
    }
    ActivePanelSession* session = sessions_.find(panelInfo.id);
    if (!session) {
        return std::nullopt;
    }
    HUDState state;
    state.panelID = panelInfo.id;
    state.action = panelInfo.action;
    const auto [canPromote, prefix] =
        pathPrefixPromotionInfo(snapshot, resolution, dependencies_.suggestedPathPrefix);
    state.contextKey = effectiveContextKey(snapshot, resolution);
    state.contextLabel = makeContextLabel(snapshot, state.contextKey);
    state.decision = verdict.decision;
    state.primary = resolution.best;
    state.canUndo = canUndo;
    state.canPromoteToPathPrefix = canPromote;
    state.suggestedPathPrefix = prefix;
    if (verdict.status) {
        state.statusMessage = verdict.status->text;
        state.statusIsWarning = verdict.status->isWarning;
    }
    state.canEnableWeChatOCR = offerRecognition;
    session->hudState = state;

    const AppSettings current = settingsStore_->settings();
    if (!current.showHUD || session->hudDismissedByUser) {
        return std::nullopt;
    }
    if (focusedPanelID_ == panelInfo.id && isPanelRelevantAppFrontmost(*session)) {
        dependencies_.floatingHUD->show(state, session->panelInfo.frame, current.hudEdge);
    }
    if (snapshot.isPrivate || resolution.isBlacklisted) {
        return std::nullopt;  // such a bar keeps empty lists
    }
    return current;
}

}  // namespace wayrune
