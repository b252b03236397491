#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

#include <exception>

#include "WayruneApp/Delegate/DelegateLife.hpp"
#include "WayruneApp/Delegate/LaunchArguments.hpp"
#include "WayruneApp/Logging/AppLog.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Refreshes the permission report, then the status item. Holds the delegate weakly.
Task<void> refreshPermissionsThenStatus(std::weak_ptr<WayruneAppDelegate*> life) {
    if (auto* delegate = aliveDelegate(life)) {
        if (auto* store = delegate->settingsStore())
            co_await store->refreshPermissions();
    }
    if (auto* delegate = aliveDelegate(life))
        delegate->refreshStatusBarAppearance();
}

// Starts the update check later only if the delegate is still there by then.
Task<void> updateCheckIfAlive(std::weak_ptr<WayruneAppDelegate*> life) {
    if (auto* delegate = aliveDelegate(life))
        co_await delegate->runBackgroundUpdateCheck();
}

}  // namespace

WayruneAppDelegate::WayruneAppDelegate(MainLoop& loop, ContinuousTimers& timers,
                                       ApplicationShell& shell, DelegateParts parts)
    : loop_(loop),
      timers_(timers),
      shell_(shell),
      parts_(std::move(parts)),
      life_(std::make_shared<WayruneAppDelegate*>(this)) {}

WayruneAppDelegate::~WayruneAppDelegate() {
    // A copy of the life token held somewhere must not reach a delegate that is gone.
    *life_ = nullptr;
    if (maintenanceCancel_)
        maintenanceCancel_->cancel();
}

void WayruneAppDelegate::applicationDidFinishLaunching() {
    installStandardMainMenu();
    if (parts_.makeDependencies)
        dependencies_ = parts_.makeDependencies();

    std::weak_ptr<WayruneAppDelegate*> life = life_;
    if (dependencies_ && parts_.makeSettingsStore) {
        SettingsCallbacks callbacks;
        callbacks.onSettingsChanged = [life](const AppSettings& settings) {
            if (auto* delegate = aliveDelegate(life))
                delegate->onSettingsChanged(settings);
        };
        callbacks.onOnboardingCompleted = [life] {
            if (auto* delegate = aliveDelegate(life))
                delegate->startCoordinatorIfIdle();
        };
        callbacks.onCorePermissionsReady = callbacks.onOnboardingCompleted;
        callbacks.onSelfDemoPanelChanged = [life](bool active) {
            if (auto* delegate = aliveDelegate(life); delegate && delegate->coordinator())
                delegate->coordinator()->setSelfDemoPanelActive(active);
        };
        settingsStore_ = parts_.makeSettingsStore(*dependencies_, std::move(callbacks));
    }
    if (dependencies_ && dependencies_->applyRuntimeSettings)
        dependencies_->applyRuntimeSettings(settingsStore_ ? settingsStore_->settings()
                                                           : AppSettings{});
    // A stored "launch at login" registers at start, not only when it is switched.
    if (settingsStore_)
        syncLaunchAtLogin(settingsStore_->settings().launchAtLogin);
    if (settingsStore_ && parts_.makeWindowController) {
        windowController_ = parts_.makeWindowController(*settingsStore_, actions());
        installStandardMainMenu();
    }
    if (dependencies_ && settingsStore_ && parts_.makeCoordinator) {
        CoordinatorCallbacks callbacks;
        callbacks.onOpenSettings = [life] {
            if (auto* delegate = aliveDelegate(life))
                delegate->openSettingsWindow();
        };
        callbacks.onOpenSettingsSection = [life](const std::string& section) {
            if (auto* delegate = aliveDelegate(life); delegate && delegate->windowController())
                delegate->windowController()->showSettings(section);
        };
        coordinator_ =
            parts_.makeCoordinator(*dependencies_, *settingsStore_, std::move(callbacks));
        if (coordinator_) {
            coordinator_->setOnStateChanged([life] {
                if (auto* delegate = aliveDelegate(life))
                    delegate->refreshStatusBarAppearance();
            });
        }
    }
    setupStatusItem();
    if (coordinator_)
        coordinator_->start();
    refreshStatusBarAppearance();
    spawn(loop_, refreshPermissionsThenStatus(life));
    startBackgroundMaintenance();

    if (!windowController_)
        return;
    if (settingsStore_ && !settingsStore_->hasCompletedOnboarding()) {
        windowController_->showOnboarding();
        log([this] {
            return std::string("Onboarding window shown (visible: ") +
                   (windowController_->hasVisibleWindows() ? "yes" : "no") + ")";
        });
    } else if (const auto section = requestedSettingsSectionFromArgs()) {
        showSettingsAt(*section);
    }
}

void WayruneAppDelegate::applicationWasStartedAgain(const std::vector<std::string>& arguments) {
    const auto section = LaunchArguments::requestedSettingsSection(arguments);
    if (section && windowController_)
        showSettingsAt(*section);
    else
        applicationShouldHandleReopen();
}

void WayruneAppDelegate::showSettingsAt(const std::string& section) {
    windowController_->showSettings(section);
    log([this, &section] {
        return "Settings window shown at " + section +
               " (visible: " + (windowController_->hasVisibleWindows() ? "yes" : "no") + ")";
    });
}

void WayruneAppDelegate::onSettingsChanged(const AppSettings& settings) {
    if (dependencies_ && dependencies_->applyRuntimeSettings)
        dependencies_->applyRuntimeSettings(settings);
    if (coordinator_)
        coordinator_->applySettings(settings);
    syncLaunchAtLogin(settings.launchAtLogin);
    if (windowController_)
        windowController_->refreshLocalizedTitles();
    installStandardMainMenu();
    refreshStatusBarAppearance();
    if (settings.checkForUpdatesAutomatically && !hasCheckedUpdatesThisSession_ && hasUpdateFeed())
        spawn(loop_, updateCheckIfAlive(life_));
}

void WayruneAppDelegate::startCoordinatorIfIdle() {
    if (coordinator_ && !coordinator_->isPaused() && !coordinator_->isRunning())
        coordinator_->start();
    refreshStatusBarAppearance();
}

void WayruneAppDelegate::applicationWillTerminate() {
    if (maintenanceCancel_) {
        maintenanceCancel_->cancel();
        maintenanceCancel_.reset();
    }
    if (coordinator_ && !terminated_)
        coordinator_->stop();
    terminated_ = true;
}

bool WayruneAppDelegate::applicationShouldHandleReopen() {
    if (windowController_ && !windowController_->hasVisibleWindows())
        windowController_->showSettings(std::nullopt);
    return true;
}

void WayruneAppDelegate::statusItemClicked() {
    applicationShouldHandleReopen();
}

std::optional<std::string> WayruneAppDelegate::requestedSettingsSectionFromArgs() const {
    return LaunchArguments::requestedSettingsSection(parts_.arguments);
}

void WayruneAppDelegate::syncLaunchAtLogin(bool enabled) {
    const bool atLaunch = !syncedLaunchAtLogin_.has_value();
    if (!atLaunch && *syncedLaunchAtLogin_ == enabled)
        return;
    syncedLaunchAtLogin_ = enabled;
    if (!parts_.loginItems)
        return;
    if (!parts_.mayRegisterLoginItem) {
        // Only the user's own switching on is answered: a stored setting is left quiet.
        if (enabled && !atLaunch && settingsStore_) {
            settingsStore_->showWarning(
                L10n("Launch at login works only for an installed Wayrune (cmake --install "
                     "build/app --prefix ~/.local); this one runs from its build folder.",
                     "仅安装后的 Wayrune 可登录时启动（cmake --install build/app --prefix "
                     "~/.local）；当前程序从构建目录运行。"));
        }
        return;
    }
    auto& items = *parts_.loginItems;
    try {
        if (enabled && !items.isEnabled())
            items.registerItem();
        else if (!enabled && items.isEnabled())
            items.unregisterItem();
    } catch (const std::exception& error) {
        // The switch shows what the user chose; say plainly that the system did not follow.
        const std::string detail = error.what();
        AppLog::plain(std::string("Wayrune: launch at login could not be ") +
                      (enabled ? "turned on" : "turned off") + ": " + detail);
        if (settingsStore_) {
            settingsStore_->showWarning(
                enabled ? L10n("Launch at login could not be turned on: " + detail,
                               "无法开启登录时启动：" + detail)
                        : L10n("Launch at login could not be turned off: " + detail,
                               "无法关闭登录时启动：" + detail));
        }
    }
}

bool WayruneAppDelegate::verbose() const {
    return settingsStore_ && settingsStore_->settings().verboseLogging;
}

void WayruneAppDelegate::log(const std::function<std::string()>& line) const {
    AppLog::debug("app", verbose(), line);
}

bool WayruneAppDelegate::hasUpdateFeed() const {
    return dependencies_ && dependencies_->hasUpdateFeedConfigured && dependencies_->updateService;
}

}  // namespace wayrune
