#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WayruneApp/StatusMenu/MainMenuModel.hpp"
#include "WayruneApp/StatusMenu/StatusPresentation.hpp"
#include "WayruneCore/AppSettings.hpp"
#include "WayruneCore/Concurrency/Task.hpp"
#include "WayruneCore/UpdateCheckResult.hpp"

// What the application delegate drives, each behind a small interface so the delegate's
// order and timing can be checked without a toolkit, a settings window or a coordinator.
// The production adapters are thin forwards to the real objects; all are main-thread
// objects.
namespace wayrune {

// The coordinator's lifecycle as the delegate uses it.
class CoordinatorHandle {
public:
    virtual ~CoordinatorHandle() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool needsAccessibilityPermission() const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void applySettings(const AppSettings& settings) = 0;
    virtual void setSelfDemoPanelActive(bool active) = 0;
    // Called by the coordinator whenever its flags change.
    virtual void setOnStateChanged(std::function<void()> onStateChanged) = 0;
};

// The settings store as the delegate uses it.
class SettingsHandle {
public:
    virtual ~SettingsHandle() = default;
    virtual AppSettings settings() const = 0;
    virtual bool hasCompletedOnboarding() const = 0;
    virtual Task<void> refreshPermissions() = 0;
    virtual void applyBackgroundUpdateResult(const UpdateCheckResult& result) = 0;
    virtual void updateServiceStatus(bool isRunning, bool isPaused) = 0;
    // Shows a warning on the settings pages' banner.
    virtual void showWarning(const std::string& message) = 0;
};

// The settings and onboarding windows.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;
    // With a section name, selects it first; with none, keeps the current selection.
    virtual void showSettings(const std::optional<std::string>& section) = 0;
    virtual void showOnboarding() = 0;
    virtual void refreshLocalizedTitles() = 0;
    // The main menu for the windows' menu bars and shortcuts.
    virtual void installMainMenu(const std::vector<MainMenu>& menu) = 0;
    virtual bool hasVisibleWindows() const = 0;
    // The program is about to end: the windows close, the onboarding unfinished.
    virtual void closeForTermination() {}
};

// The status item in the system tray.
class StatusItemView {
public:
    virtual ~StatusItemView() = default;
    virtual void apply(const StatusPresentation& presentation) = 0;
};

// The delegate's menu actions, handed to the status item and the main menu.
struct ShellActions {
    std::function<void()> togglePause;
    std::function<void()> openSettingsWindow;
    std::function<void()> openPermissionsDiagnostics;
    std::function<void()> openUpdateCard;
    std::function<void()> openOnboardingWindow;
    std::function<void()> showAboutPanel;
    std::function<void()> quit;
    // The status menu is about to open.
    std::function<void()> menuWillOpen;
    // The status item itself was clicked.
    std::function<void()> statusItemClicked;
};

struct AboutPanelContent {
    std::string applicationName;
    std::string version;
    std::string credits;
};

// The toolkit's application object.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;
    // The status item, or null when the desktop has no tray to hold one.
    virtual std::unique_ptr<StatusItemView> makeStatusItem(const ShellActions& actions) = 0;
    virtual void activate() = 0;
    virtual void showAbout(const AboutPanelContent& content) = 0;
    // Ends the event loop; the delegate's termination follows.
    virtual void terminate() = 0;
};

}  // namespace wayrune
