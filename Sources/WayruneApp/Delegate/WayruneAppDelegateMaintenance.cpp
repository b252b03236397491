// The background maintenance loop and the update check it runs.

#include <exception>

#include "WayruneApp/Delegate/DelegateLife.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"

namespace wayrune {

namespace {

// A wait cut short by a cancel is no error: the loop's own check follows.
Task<void> waitOrWake(MainLoop& loop, ContinuousTimers& timers, double seconds, CancelToken token) {
    try {
        co_await continuousSleep(loop, timers, seconds, token);
    } catch (const CancelledError&) {
    }
}

Task<void> maintenanceLoop(MainLoop& loop, ContinuousTimers& timers,
                           std::weak_ptr<WayruneAppDelegate*> life, CancelToken token) {
    co_await waitOrWake(loop, timers, WayruneAppDelegate::firstMaintenanceDelay, token);
    while (!token.isCancelled()) {
        auto* delegate = aliveDelegate(life);
        if (delegate == nullptr)
            co_return;
        co_await delegate->performBackgroundMaintenanceCycle();
        co_await waitOrWake(loop, timers, WayruneAppDelegate::maintenanceInterval, token);
    }
}

}  // namespace

void WayruneAppDelegate::startBackgroundMaintenance() {
    if (maintenanceCancel_)
        maintenanceCancel_->cancel();
    maintenanceCancel_.emplace();
    std::weak_ptr<WayruneAppDelegate*> life = life_;
    spawn(loop_, maintenanceLoop(loop_, timers_, life, maintenanceCancel_->token()));
}

Task<void> WayruneAppDelegate::performBackgroundMaintenanceCycle() {
    if (!dependencies_ || !settingsStore_)
        co_return;
    refreshStatusBarAppearance();
    if (settingsStore_->settings().checkForUpdatesAutomatically && hasUpdateFeed())
        co_await runBackgroundUpdateCheck();
}

Task<void> WayruneAppDelegate::runBackgroundUpdateCheck() {
    if (!dependencies_ || !settingsStore_)
        co_return;
    if (!settingsStore_->settings().checkForUpdatesAutomatically || !hasUpdateFeed())
        co_return;
    // Counted before the check, so a failed check also counts.
    hasCheckedUpdatesThisSession_ = true;
    std::weak_ptr<WayruneAppDelegate*> life = life_;
    std::optional<UpdateCheckResult> result;
    std::string failure;
    try {
        const std::string version = dependencies_->appVersion;
        const auto service = dependencies_->updateService;
        result = co_await service->checkForUpdates(version);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    auto* self = aliveDelegate(life);
    if (self == nullptr || !self->settingsStore_)
        co_return;
    if (!result) {
        self->log([&] { return "Background update check skipped/failed: " + failure; });
        co_return;
    }
    self->settingsStore_->applyBackgroundUpdateResult(*result);
    if (result->isUpdateAvailable) {
        self->availableUpdate_ = *result;
        self->refreshStatusBarAppearance();
    }
    self->log([&] {
        return "Background update check: current=" + result->currentVersion +
               " latest=" + result->latestVersion +
               " available=" + (result->isUpdateAvailable ? "1" : "0");
    });
}

}  // namespace wayrune
