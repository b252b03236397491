#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Delegate/LoginItemService.hpp"
#include "WayruneApp/Delegate/ShellSeams.hpp"
#include "WayruneApp/Runtime/ContinuousTimers.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/Concurrency/Task.hpp"

namespace wayrune {

// The callbacks the delegate hands to the settings store; each does nothing once the
// delegate is gone.
struct SettingsCallbacks {
    std::function<void(const AppSettings&)> onSettingsChanged;
    std::function<void()> onOnboardingCompleted;
    std::function<void()> onCorePermissionsReady;
    std::function<void(bool)> onSelfDemoPanelChanged;
};

// The callbacks the delegate hands to the coordinator.
struct CoordinatorCallbacks {
    std::function<void()> onOpenSettings;
    std::function<void(const std::string& section)> onOpenSettingsSection;
};

// How the delegate builds the parts it drives at launch, and what it reads of the
// process. A part whose factory is empty is left out (its steps are skipped).
struct DelegateParts {
    std::function<AppDependencies()> makeDependencies;
    std::function<std::unique_ptr<SettingsHandle>(const AppDependencies&, SettingsCallbacks)>
        makeSettingsStore;
    // The windows get the delegate's actions for their menu bar.
    std::function<std::unique_ptr<WindowHandle>(SettingsHandle&, ShellActions)>
        makeWindowController;
    std::function<std::unique_ptr<CoordinatorHandle>(const AppDependencies&, SettingsHandle&,
                                                     CoordinatorCallbacks)>
        makeCoordinator;
    // Launch at login; left alone when null or when `mayRegisterLoginItem` is false (a
    // program run from its build tree, or a sandbox build).
    std::shared_ptr<LoginItemService> loginItems;
    bool mayRegisterLoginItem = false;
    // The process's arguments, the program path first.
    std::vector<std::string> arguments;
};

// The application delegate: builds the services, the settings store and window, and the
// coordinator when launching has finished, wires them together, runs the status item and
// the background maintenance (status refresh and update check, first after 15 seconds,
// then daily, on the continuous clock), and stops everything at termination. Main thread
// only. The loop, the timers and the shell must outlive it.
class WayruneAppDelegate {
public:
    static constexpr double firstMaintenanceDelay = 15;
    static constexpr double maintenanceInterval = 86400;

    WayruneAppDelegate(MainLoop& loop, ContinuousTimers& timers, ApplicationShell& shell,
                       DelegateParts parts);
    ~WayruneAppDelegate();
    WayruneAppDelegate(const WayruneAppDelegate&) = delete;
    WayruneAppDelegate& operator=(const WayruneAppDelegate&) = delete;

    // ---- Platform callbacks ----
    void applicationDidFinishLaunching();
    // Cancels the maintenance and stops the coordinator; safe to call more than once.
    void applicationWillTerminate();
    // Shows the settings window when no window is visible; always true.
    bool applicationShouldHandleReopen();
    // A later start handed over its arguments: the settings window on the section it asks
    // for, else as a reopen.
    void applicationWasStartedAgain(const std::vector<std::string>& arguments);
    // The status menu is about to open: refresh now and again after a permission refresh.
    void menuWillOpen();

    // ---- Own operations ----
    Task<void> runBackgroundUpdateCheck();
    void startBackgroundMaintenance();
    Task<void> performBackgroundMaintenanceCycle();
    // The section asked for on the command line.
    std::optional<std::string> requestedSettingsSectionFromArgs() const;
    // Brings the login item in line with the setting: at launch with the stored value, and
    // at every change of it. Where this program may not register (run from its build
    // folder, a sandbox build), turning the setting on says why.
    void syncLaunchAtLogin(bool enabled);
    void installStandardMainMenu();
    void setupStatusItem();
    void refreshStatusBarAppearance();

    // ---- Menu actions ----
    void togglePause();
    void openSettingsWindow();
    void openPermissionsDiagnostics();
    void openUpdateCard();
    void openOnboardingWindow();
    void showAboutPanel();
    void quit();
    // A click on the status item: the reopen behaviour.
    void statusItemClicked();

    // ---- State, for the toolkit layer and tests ----
    const std::optional<AppDependencies>& dependencies() const { return dependencies_; }
    SettingsHandle* settingsStore() const { return settingsStore_.get(); }
    WindowHandle* windowController() const { return windowController_.get(); }
    CoordinatorHandle* coordinator() const { return coordinator_.get(); }
    StatusItemView* statusItem() const { return statusItem_.get(); }
    const std::optional<UpdateCheckResult>& availableUpdate() const { return availableUpdate_; }
    bool hasCheckedUpdatesThisSession() const { return hasCheckedUpdatesThisSession_; }
    bool isMaintenanceRunning() const { return maintenanceCancel_.has_value(); }
    // The presentation the status item shows now.
    StatusPresentation currentStatusPresentation() const;
    ShellActions actions();

private:
    void onSettingsChanged(const AppSettings& settings);
    void startCoordinatorIfIdle();
    bool verbose() const;
    // Shows the settings window on `section` and logs whether it is visible.
    void showSettingsAt(const std::string& section);
    void log(const std::function<std::string()>& line) const;
    bool hasUpdateFeed() const;

    MainLoop& loop_;
    ContinuousTimers& timers_;
    ApplicationShell& shell_;
    DelegateParts parts_;

    std::optional<AppDependencies> dependencies_;
    std::unique_ptr<SettingsHandle> settingsStore_;
    std::unique_ptr<WindowHandle> windowController_;
    std::unique_ptr<CoordinatorHandle> coordinator_;
    std::optional<CancelSource> maintenanceCancel_;
    std::optional<UpdateCheckResult> availableUpdate_;
    bool hasCheckedUpdatesThisSession_ = false;
    bool terminated_ = false;
    // The launch-at-login value last brought in line, so other settings' changes leave it.
    std::optional<bool> syncedLaunchAtLogin_;
    std::unique_ptr<StatusItemView> statusItem_;
    // Callbacks and tasks hold this weakly: they do nothing once the delegate is gone.
    std::shared_ptr<WayruneAppDelegate*> life_;
};

}  // namespace wayrune
