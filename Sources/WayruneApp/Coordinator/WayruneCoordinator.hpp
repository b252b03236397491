#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SettingsUI/Store/SettingsSection.hpp"
#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Coordinator/CoordinatorWorkspace.hpp"
#include "WayruneApp/Coordinator/InsertionOrderedMap.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/AppBundle.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/Concurrency/WorkerExecutor.hpp"
#include "WayruneCore/ContextSnapshot.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/HUDAction.hpp"
#include "WayruneCore/HUDState.hpp"
#include "WayruneCore/JumpOutcome.hpp"
#include "WayruneCore/PanelEvent.hpp"
#include "WayruneCore/ResolutionResult.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// A status line for the bar, already in the interface language, with whether it reports a
// failure or a warning (the bar draws those apart from successes).
struct HUDStatus {
    std::string text;
    bool isWarning = false;

    static HUDStatus info(std::string text) { return {std::move(text), false}; }
    static HUDStatus warning(std::string text) { return {std::move(text), true}; }
    bool operator==(const HUDStatus&) const = default;
};

// Where the coordinator's time, identifiers, threads and desktop come from. Everything is
// borrowed and must outlive the coordinator and the tasks it starts.
struct CoordinatorRuntime {
    MainLoop& loop;
    // Runs the blocking captures and Finder listings.
    WorkerExecutor& worker;
    const WallClock& clock;
    UuidGenerator& uuids;
    CoordinatorWorkspace& workspace;
    GeneralPasteboard& clipboard;
    const FileSystemProbe& probe = systemFileSystemProbe();
    // The build's information dictionary (support address).
    const AppBundle& bundle = AppBundle::main();
    // Where verbose lines go (the debug level of the coordinator's log); standard error
    // when empty. Only called while verbose logging is on.
    std::function<void(const std::string&)> debugLog;
    // Starts the title-strip recognition's warm-up for a messenger; the recognition
    // provider's own when empty.
    std::function<void(std::string_view bundleID, const AppSettings&)> prepareOCR;
};

// The main-flow controller: it owns the state of every open file dialog, turns the dialog
// bridge's events into captures, resolutions, jumps, bar states and learning, and carries
// out the floating bar's actions.
//
// Main thread only: every method runs there and so do the tasks it starts. Always held by
// a `std::shared_ptr` (`create`): tasks that must not keep it alive hold it weakly and do
// nothing once it is gone; the learning task holds it strongly until it ends.
class WayruneCoordinator : public std::enable_shared_from_this<WayruneCoordinator> {
public:
    // One open dialog.
    struct ActivePanelSession {
        ActivePanelInfo panelInfo;                // its frame follows each frameChanged
        std::optional<ContextSnapshot> snapshot;  // nil until the capture has finished
        ResolutionResult resolution;
        std::optional<std::string> currentDirectory;  // normalised
        std::optional<HUDState> hudState;             // nil until the bar state has been built
        bool directoryChanged = false;                // the dialog changed folder after it appeared
        bool hudDismissedByUser = false;              // never show this dialog's bar again
    };

    // The context kept for a Save dialog that is closing, until its dismissal is handled.
    struct PendingSave {
        std::optional<ContextSnapshot> snapshot;  // nil while the capture still runs
        double closedAt = 0;
    };

    using OpenSettings = std::function<void()>;
    using OpenSettingsSection = std::function<void(SettingsSection)>;

    static std::shared_ptr<WayruneCoordinator> create(
        AppDependencies dependencies, std::shared_ptr<SettingsStore> settingsStore,
        CoordinatorRuntime runtime, OpenSettings onOpenSettings = {},
        OpenSettingsSection onOpenSettingsSection = {});

    WayruneCoordinator(const WayruneCoordinator&) = delete;
    WayruneCoordinator& operator=(const WayruneCoordinator&) = delete;
    ~WayruneCoordinator();

    // Called at the end of every start, stop and pause change.
    std::function<void()> onStateChanged;

    bool isRunning() const { return isRunning_; }
    bool isPaused() const { return isPaused_; }
    bool needsAccessibilityPermission() const { return needsAccessibilityPermission_; }

    // ---- Lifecycle ----
    // Installs the bridge's and the bar's handlers and the activation observer, then starts
    // the bridge unless paused. A start refused for lack of Accessibility polls the
    // permission every 2 seconds and starts again once it is granted.
    void start();
    void stop();
    void setPaused(bool paused);
    void retryStartAfterPermissionGrant();
    void setSelfDemoPanelActive(bool active);
    // Re-applies changed settings to the bar of the focused dialog.
    void applySettings(const AppSettings& settings);

    // ---- Dispatch (the handlers installed by start) ----
    void handlePanelEvent(const PanelEvent& event);
    void handleHUDAction(const HUDAction& action);

    // ---- State, for the status menu and for tests ----
    const InsertionOrderedMap<Uuid, ActivePanelSession>& sessions() const { return sessions_; }
    const InsertionOrderedMap<Uuid, PendingSave>& pendingSaves() const { return pendingSaves_; }
    std::optional<Uuid> focusedPanelID() const { return focusedPanelID_; }
    bool hasPanelHandlingTask(const Uuid& panelID) const {
        return panelHandlingTasks_.contains(panelID);
    }
    bool isPollingForAccessibility() const { return accessibilityPollTask_.has_value(); }

    // ---- What the bar shows about a context (pure) ----
    // The key the bar shows and on which pin and ignore act.
    static std::optional<ContextKey> effectiveContextKey(const ContextSnapshot& snapshot,
                                                         const ResolutionResult& resolution);
    static std::string makeContextLabel(const ContextSnapshot& snapshot,
                                        const std::optional<ContextKey>& effectiveKey);
    // Whether to offer remembering the folder for a URL path prefix, and which prefix.
    static std::pair<bool, std::optional<std::string>> pathPrefixPromotionInfo(
        const ContextSnapshot& snapshot, const ResolutionResult& resolution,
        const std::function<std::optional<std::string>(std::string_view)>& suggest);

    // ---- How a dialog's first bar state is decided (pure) ----
    struct AppearanceFacts {
        std::string hostBundleID;
        PanelActionType action = PanelActionType::unknown;
        ContextSnapshot snapshot;
        ResolutionResult resolution;
        bool offerRecognition = false;
        bool isStorageDegraded = false;
        bool autoJumpAllowed = false;
    };
    struct Verdict {
        TriggerDecision decision = TriggerDecision::skip;
        std::optional<HUDStatus> status;
    };
    // The first decision rule that applies, with its status. `autoJump` has no status: the
    // jump gives it.
    static Verdict initialVerdict(const AppearanceFacts& facts);

    // What an automatic jump's outcome does to the bar; nothing for `panelGone`.
    struct AutoJumpResult {
        TriggerDecision decision = TriggerDecision::suggestOnly;
        bool canUndo = false;
        std::optional<HUDStatus> status;
        bool countsAsAutoJump = false;
        std::optional<std::string> newDirectory;  // the dialog's folder now, normalised
    };
    static std::optional<AutoJumpResult> autoJumpResult(
        const JumpOutcome& outcome, const std::string& name, const ResolutionResult& resolution,
        PanelActionType action, const std::optional<UndoEntry>& bridgeUndoEntry);

    // ---- The bar's folder lists (pure) ----
    static std::vector<FolderCandidate> coldStartRecentFolders(
        std::int64_t limit, const FileSystemProbe& probe = systemFileSystemProbe());
    static std::vector<FolderCandidate> deduplicatedRecents(
        const std::vector<FolderCandidate>& recents,
        const std::optional<FolderCandidate>& excludingPrimary, std::int64_t limit,
        const FileSystemProbe& probe = systemFileSystemProbe());
    static std::vector<FavoriteFolder> deduplicatedFavorites(
        const std::vector<FavoriteFolder>& favorites,
        const FileSystemProbe& probe = systemFileSystemProbe());
    static std::vector<FinderWindowInfo> deduplicatedFinderWindows(
        const std::vector<FinderWindowInfo>& windows,
        const FileSystemProbe& probe = systemFileSystemProbe());

    // The privacy-safe compatibility report: its text and its mail subject.
    struct CompatibilityReport {
        std::string body;
        std::string subject;
    };
    static CompatibilityReport makeCompatibilityReport(const std::string& appVersion,
                                                       const std::string& systemVersion,
                                                       const ActivePanelSession* session);
    // "mailto:<address>?subject=...&body=..." with both values percent-encoded.
    static std::string compatibilityMailtoURL(const std::string& address,
                                              const CompatibilityReport& report);

private:
    struct Passkey {};

public:
    WayruneCoordinator(Passkey, AppDependencies dependencies,
                       std::shared_ptr<SettingsStore> settingsStore, CoordinatorRuntime runtime,
                       OpenSettings onOpenSettings, OpenSettingsSection onOpenSettingsSection);

private:
    // The one processing task of a dialog. `identity` tells a replacement apart from the
    // task it replaced, so an ending task never removes its successor's entry.
    struct PanelTask {
        std::uint64_t identity = 0;
        CancelSource cancel;
        TaskHandle<void> handle;
    };

    // Holds the registration of the activation observer; unregisters it when replaced or
    // dropped.
    class WorkspaceObserverBox {
    public:
        explicit WorkspaceObserverBox(CoordinatorWorkspace& workspace) : workspace(workspace) {}
        ~WorkspaceObserverBox() { remove(); }
        WorkspaceObserverBox(const WorkspaceObserverBox&) = delete;
        WorkspaceObserverBox& operator=(const WorkspaceObserverBox&) = delete;
        void install(CoordinatorWorkspace::Token token);
        void remove();

    private:
        CoordinatorWorkspace& workspace;
        std::mutex lock;
        std::optional<CoordinatorWorkspace::Token> token;
    };

    // Lifecycle and dispatch.
    void installWorkspaceObserver();
    void handleApplicationActivated(std::optional<std::int32_t> pid,
                                    std::optional<std::string> bundleID);
    void restoreHUDIfAllowed(const ActivePanelSession& session);
    bool isPanelRelevantAppFrontmost(const ActivePanelSession& session);
    void prepareOCRForRunningMessenger();
    void prepareOCR(std::string_view bundleID);
    void startAccessibilityPermissionPollIfNeeded();
    static Task<void> pollAccessibilityPermission(std::weak_ptr<WayruneCoordinator> weak,
                                                  CancelToken cancel, std::uint64_t identity);
    void cancelAllPanelTasks();
    void cancelAccessibilityPoll();
    void reportServiceState();
    void handleAwaitingSave(const Uuid& panelID);
    void handleDismissAction(const Uuid& panelID);
    void handleOpenWeChatOCRSetup();
    template <typename Message>
    void logVerbose(Message&& message) {
        if (!settingsStore_->settings().verboseLogging) {
            return;
        }
        writeDebugLog(std::forward<Message>(message)());
    }
    void writeDebugLog(const std::string& line);

    // Appearance.
    void handlePanelAppeared(const ActivePanelInfo& panelInfo);
    // The body of a dialog's processing task: the processing, then the task's own entry
    // is removed.
    static Task<void> runPanelTask(std::weak_ptr<WayruneCoordinator> weak,
                                   ActivePanelInfo panelInfo, AppSettings settings,
                                   CancelToken cancel, std::uint64_t identity);
    static Task<void> processPanelAppearance(std::weak_ptr<WayruneCoordinator> weak,
                                             ActivePanelInfo panelInfo, AppSettings settings,
                                             CancelToken cancel);
    // The steps between the processing's suspension points; each returns whether to go on.
    std::optional<ContextSnapshot> acceptCapture(const ActivePanelInfo& panelInfo,
                                                 std::optional<ContextSnapshot> captured,
                                                 const CancelToken& cancel);
    bool storeResolution(const Uuid& panelID, const ResolutionResult& resolution,
                         const CancelToken& cancel);
    struct AppearancePlan {
        Verdict verdict;
        bool offerRecognition = false;
        std::optional<std::string> jumpTarget;  // set when the jump is to be made
    };
    AppearancePlan planAppearance(const ActivePanelInfo& panelInfo, const AppSettings& settings,
                                  const ContextSnapshot& snapshot,
                                  const ResolutionResult& resolution);
    // Builds, stores and shows the first bar state; false when the processing ends here.
    void applyAutoJumpOutcome(const ActivePanelInfo& panelInfo, const JumpOutcome& outcome,
                              const AutoJumpResult& result);
    // Builds, stores and shows the first bar state; the settings the lists go on with, or
    // nothing when the processing ends here.
    std::optional<AppSettings> presentHUD(const ActivePanelInfo& panelInfo,
                                          const ContextSnapshot& snapshot,
                                          const ResolutionResult& resolution,
                                          const Verdict& verdict, bool canUndo,
                                          bool offerRecognition, const CancelToken& cancel);
    void endPanelTask(const Uuid& panelID, std::uint64_t identity);

    // Lists.
    static Task<void> fillLists(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                AppSettings settings, ResolutionResult resolution,
                                TriggerDecision decision, CancelToken cancel);
    void updateLists(const Uuid& panelID, const CancelToken& cancel,
                     const std::function<void(HUDState&)>& change);

    // Detach.
    std::optional<ActivePanelSession> detachPanel(const Uuid& panelID, bool cancelTask);

    // Learning.
    void handlePanelDismissed(const Uuid& panelID, bool confirmed,
                              std::optional<std::string> finalDirectory);
    static Task<void> learnAfterCapture(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                        TaskHandle<void> capture, PanelActionType action,
                                        std::optional<std::string> finalDirectory);
    void learn(std::optional<ContextSnapshot> snapshot, PanelActionType action,
               std::optional<std::string> finalDirectory);
    static Task<void> recordSelection(std::shared_ptr<WayruneCoordinator> self,
                                      ContextSnapshot snapshot, PanelActionType action,
                                      std::string folder, bool logResult);

    // Bar actions.
    void updateHUDStatus(const Uuid& panelID, const HUDStatus& status);
    void publishSession(const Uuid& panelID);
    void performManualJump(const Uuid& panelID, const std::string& path);
    static Task<void> runManualJump(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                    std::string target, bool protectFilename);
    void performUndo(const Uuid& panelID);
    static Task<void> runUndo(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID);
    bool refuseWriteInSafeMode(const Uuid& panelID);
    void performPinCurrent(const Uuid& panelID);
    static Task<void> runPin(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                             std::string folder, ContextKey key, PanelActionType action);
    void performPromoteToPathPrefix(const Uuid& panelID, const std::string& prefix);
    static Task<void> runPromote(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                 std::optional<Uuid> ruleID, std::string prefix,
                                 std::optional<std::string> folder, PanelActionType action);
    void performIgnoreContext(const Uuid& panelID);
    static Task<void> runIgnore(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                BlacklistEntry entry);
    void performAddCurrentToFavorites(const Uuid& panelID);
    static Task<void> runAddFavorite(std::weak_ptr<WayruneCoordinator> weak, Uuid panelID,
                                     std::string folder);
    void performReportCompatibility(const Uuid& panelID);

    // Starts a main-thread task that is kept nowhere.
    void startDetached(Task<void> task) { spawn(runtime_.loop, std::move(task)); }
    std::string storeErrorText(const std::exception_ptr& error) const;

    const AppDependencies dependencies_;
    const std::shared_ptr<SettingsStore> settingsStore_;
    CoordinatorRuntime runtime_;
    const OpenSettings onOpenSettings_;
    const OpenSettingsSection onOpenSettingsSection_;
    bool isRunning_ = false;
    bool isPaused_ = false;
    bool needsAccessibilityPermission_ = false;
    InsertionOrderedMap<Uuid, ActivePanelSession> sessions_;
    InsertionOrderedMap<Uuid, PendingSave> pendingSaves_;
    std::optional<Uuid> focusedPanelID_;
    InsertionOrderedMap<Uuid, PanelTask> panelHandlingTasks_;
    std::uint64_t nextTaskIdentity_ = 0;
    std::optional<PanelTask> accessibilityPollTask_;
    WorkspaceObserverBox workspaceObserver_;
};

}  // namespace wayrune
