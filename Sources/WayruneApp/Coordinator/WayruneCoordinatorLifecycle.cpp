// Construction, start, stop and pause, settings changes, the Accessibility poll,
// application switches and the two dispatchers.

#include <iostream>

#include "ContextProviders/IM/WeChatOCRProvider.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/Concurrency/Sleep.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/WayruneConstants.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr double accessibilityPollInterval = 2.0;

const char* boolText(bool value) {
    return value ? "true" : "false";
}

bool isOwnBundleID(std::string_view bundleID) {
    return bundleID == WayruneConstants::bundleIdentifier ||
           bundleID == WayruneConstants::productionBundleIdentifier ||
           bundleID == WayruneConstants::sandboxBundleIdentifier;
}

}  // namespace

void WayruneCoordinator::WorkspaceObserverBox::install(CoordinatorWorkspace::Token newToken) {
    std::optional<CoordinatorWorkspace::Token> old;
    {
        std::lock_guard guard(lock);
        old = std::exchange(token, newToken);
    }
    if (old) {
        workspace.removeActivationObserver(*old);
    }
}

void WayruneCoordinator::WorkspaceObserverBox::remove() {
    std::optional<CoordinatorWorkspace::Token> old;
    {
        std::lock_guard guard(lock);
        old = std::exchange(token, std::nullopt);
    }
    if (old) {
        workspace.removeActivationObserver(*old);
    }
}

std::shared_ptr<WayruneCoordinator> WayruneCoordinator::create(
    AppDependencies dependencies, std::shared_ptr<SettingsStore> settingsStore,
    CoordinatorRuntime runtime, OpenSettings onOpenSettings,
    OpenSettingsSection onOpenSettingsSection) {
    return std::make_shared<WayruneCoordinator>(
        Passkey{}, std::move(dependencies), std::move(settingsStore), std::move(runtime),
        std::move(onOpenSettings), std::move(onOpenSettingsSection));
}

WayruneCoordinator::WayruneCoordinator(Passkey, AppDependencies dependencies,
                                       std::shared_ptr<SettingsStore> settingsStore,
                                       CoordinatorRuntime runtime, OpenSettings onOpenSettings,
                                       OpenSettingsSection onOpenSettingsSection)
    : dependencies_(std::move(dependencies)),
      settingsStore_(std::move(settingsStore)),
      runtime_(std::move(runtime)),
      onOpenSettings_(std::move(onOpenSettings)),
      onOpenSettingsSection_(std::move(onOpenSettingsSection)),
      workspaceObserver_(runtime_.workspace) {
    if (!dependencies_.memoryEngine || !dependencies_.contextProvider ||
        !dependencies_.finderWindowProvider || !dependencies_.panelBridge ||
        !dependencies_.floatingHUD || !dependencies_.permissionManager || !settingsStore_) {
        throw WayruneError::invalidInput("the coordinator needs every service of its container");
    }
}

// Only the fields go; nothing is stopped here, that is stop()'s job. The observer box
// unregisters the activation observer as it goes.
WayruneCoordinator::~WayruneCoordinator() = default;

void WayruneCoordinator::start() {
    std::weak_ptr<WayruneCoordinator> weak = weak_from_this();
    MainLoop& loop = runtime_.loop;
    // Both handlers run their work as a new main-loop job, so a bridge or bar call made
    // from inside the coordinator never re-enters it.
    dependencies_.panelBridge->setEventHandler([weak, &loop](const PanelEvent& event) {
        loop.post([weak, event] {
            if (auto self = weak.lock()) {
                self->handlePanelEvent(event);
            }
        });
    });
    dependencies_.floatingHUD->setActionHandler([weak, &loop](const HUDAction& action) {
        loop.post([weak, action] {
            if (auto self = weak.lock()) {
                self->handleHUDAction(action);
            }
        });
    });
    installWorkspaceObserver();

    if (!isPaused_) {
        try {
            dependencies_.panelBridge->start();
            isRunning_ = dependencies_.panelBridge->isRunning();
            needsAccessibilityPermission_ = false;
            prepareOCRForRunningMessenger();
            cancelAccessibilityPoll();
            logVerbose([&] {
                return std::string("Coordinator started (panelBridge running=") +
                       boolText(isRunning_) + ")";
            });
        } catch (const WayruneError& error) {
            isRunning_ = false;
            if (error.kind() == WayruneError::Kind::permissionDenied &&
                error.permission() == PermissionKind::accessibility) {
                needsAccessibilityPermission_ = true;
                startAccessibilityPermissionPollIfNeeded();
                logVerbose([] {
                    return std::string(
                        "Coordinator start blocked: accessibility permission denied");
                });
            } else {
                logVerbose([&] { return "Coordinator start failed: " + error.description(); });
            }
        } catch (const std::exception& error) {
            isRunning_ = false;
            logVerbose([&] { return std::string("Coordinator start failed: ") + error.what(); });
        }
    }
    reportServiceState();
    if (onStateChanged) {
        onStateChanged();
    }
}

void WayruneCoordinator::stop() {
    cancelAccessibilityPoll();
    cancelAllPanelTasks();
    sessions_.clear();
    focusedPanelID_.reset();
    workspaceObserver_.remove();
    dependencies_.floatingHUD->hide();
    dependencies_.panelBridge->stop();
    dependencies_.panelBridge->setEventHandler({});
    dependencies_.floatingHUD->setActionHandler({});
    isRunning_ = false;
    logVerbose([] { return std::string("Coordinator stopped"); });
    reportServiceState();
    if (onStateChanged) {
        onStateChanged();
    }
}

void WayruneCoordinator::setPaused(bool paused) {
    if (paused == isPaused_) {
        return;
    }
    isPaused_ = paused;
    if (!paused) {
        logVerbose([] { return std::string("Coordinator resuming"); });
        start();
    } else {
        cancelAccessibilityPoll();
        cancelAllPanelTasks();
        sessions_.clear();
        focusedPanelID_.reset();
        dependencies_.floatingHUD->hide();
        dependencies_.panelBridge->stop();
        isRunning_ = false;
        logVerbose([] { return std::string("Coordinator paused"); });
    }
    reportServiceState();
    if (onStateChanged) {
        onStateChanged();
    }
}

void WayruneCoordinator::retryStartAfterPermissionGrant() {
    if (!isPaused_ && !isRunning_) {
        start();
    }
}

void WayruneCoordinator::setSelfDemoPanelActive(bool active) {
    dependencies_.panelBridge->setSelfDemoPanelActive(active);
}

void WayruneCoordinator::reportServiceState() {
    settingsStore_->updateServiceStatus(isRunning_, isPaused_);
}

void WayruneCoordinator::cancelAllPanelTasks() {
    for (auto& [panelID, task] : panelHandlingTasks_.takeAll()) {
        task.cancel.cancel();
    }
    pendingSaves_.clear();
}

void WayruneCoordinator::cancelAccessibilityPoll() {
    if (accessibilityPollTask_) {
        accessibilityPollTask_->cancel.cancel();
        accessibilityPollTask_.reset();
    }
}

void WayruneCoordinator::applySettings(const AppSettings& settings) {
    auto& hud = *dependencies_.floatingHUD;
    if (isPaused_) {
        hud.hide();
        return;
    }
    if (auto frontmost = runtime_.workspace.frontmostBundleID(); frontmost && isRunning_) {
        prepareOCR(*frontmost);
    }
    if (!focusedPanelID_) {
        return;
    }
    const Uuid focused = *focusedPanelID_;
    const ActivePanelSession* session = sessions_.find(focused);
    if (!session) {
        return;
    }
    if (settings.showHUD) {
        if (session->hudDismissedByUser || !session->hudState) {
            return;
        }
        if (isPanelRelevantAppFrontmost(*session)) {
            hud.show(*session->hudState, session->panelInfo.frame, settings.hudEdge);
        }
        return;
    }
    if (session->hudState) {
        if (auto* task = panelHandlingTasks_.find(focused)) {
            task->cancel.cancel();  // the entry stays until the task ends
        }
    }
    hud.hide();
}

// ---- Accessibility poll ----

void WayruneCoordinator::startAccessibilityPermissionPollIfNeeded() {
    if (accessibilityPollTask_ || isPaused_) {
        return;
    }
    PanelTask poll;
    poll.identity = ++nextTaskIdentity_;
    const CancelToken token = poll.cancel.token();
    poll.handle =
        spawn(runtime_.loop, pollAccessibilityPermission(weak_from_this(), token, poll.identity));
    accessibilityPollTask_ = std::move(poll);
}

Task<void> WayruneCoordinator::pollAccessibilityPermission(std::weak_ptr<WayruneCoordinator> weak,
                                                           CancelToken cancel,
                                                           std::uint64_t identity) {
    MainLoop* loop = nullptr;
    if (auto self = weak.lock()) {
        loop = &self->runtime_.loop;
    } else {
        co_return;
    }
    const auto clearIfOurs = [&weak, identity] {
        auto self = weak.lock();
        if (self && self->accessibilityPollTask_ &&
            self->accessibilityPollTask_->identity == identity) {
            self->accessibilityPollTask_.reset();
        }
    };
    while (!cancel.isCancelled()) {
        try {
            co_await sleep(*loop, accessibilityPollInterval, cancel);
        } catch (const CancelledError&) {
            // Woken by the cancel; the check below ends the poll.
        }
        std::shared_ptr<PermissionManagerProtocol> permissions;
        {
            auto self = weak.lock();
            if (!self || cancel.isCancelled()) {
                co_return;
            }
            if (self->isPaused_ || self->isRunning_) {
                clearIfOurs();
                co_return;
            }
            permissions = self->dependencies_.permissionManager;
        }
        const PermissionGrantState state =
            co_await permissions->state(PermissionKind::accessibility);
        if (state != PermissionGrantState::granted) {
            continue;
        }
        std::shared_ptr<SettingsStore> store;
        {
            auto self = weak.lock();
            if (!self) {
                co_return;
            }
            clearIfOurs();
            if (!self->isPaused_ && !self->isRunning_) {
                self->start();
            }
            store = self->settingsStore_;
        }
        co_await store->refreshPermissions();
        co_return;
    }
}

// ---- Application switches ----

void WayruneCoordinator::installWorkspaceObserver() {
    std::weak_ptr<WayruneCoordinator> weak = weak_from_this();
    MainLoop& loop = runtime_.loop;
    workspaceObserver_.install(runtime_.workspace.addActivationObserver(
        [weak, &loop](std::optional<std::int32_t> pid, std::optional<std::string> bundleID) {
            loop.post([weak, pid, bundleID] {
                if (auto self = weak.lock()) {
                    self->handleApplicationActivated(pid, bundleID);
                }
            });
        }));
}

void WayruneCoordinator::handleApplicationActivated(std::optional<std::int32_t> pid,
                                                    std::optional<std::string> bundleID) {
    auto& hud = *dependencies_.floatingHUD;
    if (!pid || isPaused_) {
        hud.hide();
        return;
    }
    if (bundleID && isRunning_) {
        prepareOCR(*bundleID);
    }
    const auto belongs = [&](const ActivePanelSession& session) {
        return session.panelInfo.host.pid == *pid ||
               (session.panelInfo.servicePID && *session.panelInfo.servicePID == *pid);
    };
    if (focusedPanelID_) {
        if (const ActivePanelSession* focused = sessions_.find(*focusedPanelID_)) {
            if (belongs(*focused) || *pid == runtime_.workspace.thisProcessID()) {
                const ActivePanelSession copy = *focused;
                restoreHUDIfAllowed(copy);
                return;
            }
        }
    }
    for (const auto& [panelID, session] : sessions_) {
        if (belongs(session)) {
            const ActivePanelSession copy = session;
            hud.hide();
            focusedPanelID_ = copy.panelInfo.id;
            restoreHUDIfAllowed(copy);
            return;
        }
    }
    if (hud.isVisible()) {
        hud.hide();
    }
}

void WayruneCoordinator::restoreHUDIfAllowed(const ActivePanelSession& session) {
    const AppSettings settings = settingsStore_->settings();
    if (isPaused_ || !settings.showHUD || session.hudDismissedByUser || !session.hudState) {
        return;
    }
    auto& hud = *dependencies_.floatingHUD;
    if (!hud.isVisible()) {
        hud.show(*session.hudState, session.panelInfo.frame, settings.hudEdge);
    }
}

bool WayruneCoordinator::isPanelRelevantAppFrontmost(const ActivePanelSession& session) {
    if (isOwnBundleID(session.panelInfo.host.bundleID) &&
        runtime_.workspace.isThisApplicationActive()) {
        return true;
    }
    const auto frontmost = dependencies_.frontmostPID ? dependencies_.frontmostPID() : std::nullopt;
    if (!frontmost) {
        return false;
    }
    return *frontmost == session.panelInfo.host.pid ||
           (session.panelInfo.servicePID && *session.panelInfo.servicePID == *frontmost);
}

// ---- Title-strip recognition warm-up ----

void WayruneCoordinator::prepareOCR(std::string_view bundleID) {
    const AppSettings settings = settingsStore_->settings();
    if (runtime_.prepareOCR) {
        runtime_.prepareOCR(bundleID, settings);
    } else {
        WeChatOCRProvider::prepareIfNeeded(bundleID, settings);
    }
}

void WayruneCoordinator::prepareOCRForRunningMessenger() {
    if (!settingsStore_->settings().enableWeChatOCR) {
        return;
    }
    for (const auto& bundleID : WeChatOCRProvider::supportedBundleIDs) {
        if (runtime_.workspace.isApplicationRunning(bundleID)) {
            if (isRunning_ && !isPaused_) {
                prepareOCR(bundleID);
            }
            return;
        }
    }
}

// ---- Verbose log ----

void WayruneCoordinator::writeDebugLog(const std::string& line) {
    if (runtime_.debugLog) {
        runtime_.debugLog(line);
    } else {
        std::cerr << WayruneConstants::bundleIdentifier << " coordinator: " << line << '\n';
    }
}

// ---- Dispatch ----

void WayruneCoordinator::handlePanelEvent(const PanelEvent& event) {
    if (const auto* appeared = event.get<PanelEvent::Appeared>()) {
        handlePanelAppeared(appeared->panel);
    } else if (const auto* moved = event.get<PanelEvent::FrameChanged>()) {
        ActivePanelSession* session = sessions_.find(moved->panelID);
        if (!session) {
            return;
        }
        session->panelInfo.frame = moved->frame;
        auto& hud = *dependencies_.floatingHUD;
        if (focusedPanelID_ == moved->panelID && hud.isVisible() && !session->hudDismissedByUser) {
            hud.reposition(moved->frame);
        }
    } else if (const auto* changed = event.get<PanelEvent::DirectoryChanged>()) {
        ActivePanelSession* session = sessions_.find(changed->panelID);
        if (!session) {
            return;
        }
        session->directoryChanged = true;
        std::string directory =
            PathUtilities::normalizeDirectory(changed->directory, runtime_.probe);
        session->currentDirectory =
            directory.empty() ? std::nullopt : std::optional<std::string>(std::move(directory));
    } else if (const auto* awaiting = event.get<PanelEvent::AwaitingSave>()) {
        handleAwaitingSave(awaiting->panelID);
    } else if (const auto* dismissed = event.get<PanelEvent::Dismissed>()) {
        handlePanelDismissed(dismissed->panelID, dismissed->confirmed, dismissed->finalDirectory);
    }
}

void WayruneCoordinator::handleAwaitingSave(const Uuid& panelID) {
    const ActivePanelSession* session = sessions_.find(panelID);
    if (!session) {
        return;
    }
    const AppSettings settings = settingsStore_->settings();
    const std::optional<ContextSnapshot> snapshot = session->snapshot;
    if (!settings.learnAutomatically) {
        detachPanel(panelID, true);
        return;
    }
    if (!snapshot) {
        // The capture may still be reading: over the accessibility bus a browser's tab, or
        // a messenger's title by recognition, can take longer than a user needs to click
        // Save. Its task is kept so that it fills this in for the confirmation.
        if (panelHandlingTasks_.find(panelID)) {
            pendingSaves_.insertOrAssign(panelID, PendingSave{std::nullopt, runtime_.clock.now()});
            detachPanel(panelID, false);
        } else {
            detachPanel(panelID, true);
        }
        return;
    }
    if (snapshot->isRecordable()) {
        pendingSaves_.insertOrAssign(panelID, PendingSave{snapshot, runtime_.clock.now()});
    }
    detachPanel(panelID, true);
}

void WayruneCoordinator::handleHUDAction(const HUDAction& action) {
    if (const auto* jump = action.get<HUDAction::Jump>()) {
        performManualJump(jump->panelID, jump->path);
    } else if (const auto* undo = action.get<HUDAction::Undo>()) {
        performUndo(undo->panelID);
    } else if (const auto* pin = action.get<HUDAction::PinCurrent>()) {
        performPinCurrent(pin->panelID);
    } else if (const auto* promote = action.get<HUDAction::PromoteToPathPrefix>()) {
        performPromoteToPathPrefix(promote->panelID, promote->prefix);
    } else if (const auto* ignore = action.get<HUDAction::IgnoreContext>()) {
        performIgnoreContext(ignore->panelID);
    } else if (const auto* favorite = action.get<HUDAction::AddCurrentToFavorites>()) {
        performAddCurrentToFavorites(favorite->panelID);
    } else if (const auto* report = action.get<HUDAction::ReportCompatibility>()) {
        performReportCompatibility(report->panelID);
    } else if (const auto* dismiss = action.get<HUDAction::Dismiss>()) {
        handleDismissAction(dismiss->panelID);
    } else if (action.get<HUDAction::OpenSettings>()) {
        if (onOpenSettings_) {
            onOpenSettings_();
        }
    } else if (action.get<HUDAction::OpenWeChatOCRSetup>()) {
        handleOpenWeChatOCRSetup();
    }
}

void WayruneCoordinator::handleDismissAction(const Uuid& panelID) {
    if (auto* task = panelHandlingTasks_.find(panelID)) {
        task->cancel.cancel();
    }
    if (ActivePanelSession* session = sessions_.find(panelID)) {
        session->hudDismissedByUser = true;
    }
    if (focusedPanelID_ == panelID) {
        dependencies_.floatingHUD->hide();
    }
}

void WayruneCoordinator::handleOpenWeChatOCRSetup() {
    if (onOpenSettingsSection_) {
        onOpenSettingsSection_(SettingsSection::preferences);
        return;
    }
    settingsStore_->selectedSection = SettingsSection::preferences;
    if (onOpenSettings_) {
        onOpenSettings_();
    }
}

std::string WayruneCoordinator::storeErrorText(const std::exception_ptr& error) const {
    return SettingsStore::formatError(error);
}

}  // namespace wayrune
