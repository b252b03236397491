#pragma once

#include <memory>

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Delegate/ShellSeams.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"
#include "WayruneCore/KeyValueStore.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// The settings store as the delegate drives it, built on the container's services and
// user defaults (an in-memory store when the container has none).
class SettingsStoreHandle final : public SettingsHandle {
public:
    // Throws what the store's construction throws (a missing service).
    SettingsStoreHandle(const AppDependencies& dependencies, SettingsCallbacks callbacks);
    ~SettingsStoreHandle() override;

    SettingsStore& store() { return *store_; }
    const std::shared_ptr<SettingsStore>& sharedStore() const { return store_; }

    AppSettings settings() const override { return store_->settings(); }
    bool hasCompletedOnboarding() const override { return store_->hasCompletedOnboarding(); }
    Task<void> refreshPermissions() override { return store_->refreshPermissions(); }
    void applyBackgroundUpdateResult(const UpdateCheckResult& result) override {
        store_->applyBackgroundUpdateResult(result);
    }
    void updateServiceStatus(bool isRunning, bool isPaused) override {
        store_->updateServiceStatus(isRunning, isPaused);
    }
    void showWarning(const std::string& message) override {
        store_->showBanner(StatusBanner::Style::warning, message);
    }

    // The settings dependencies for a container and the delegate's callbacks.
    static SettingsDependencies settingsDependencies(const AppDependencies& dependencies,
                                                     SettingsCallbacks callbacks);

private:
    std::shared_ptr<KeyValueStore> userDefaults_;
    std::shared_ptr<const WallClock> clock_;
    SystemUuidGenerator uuids_;
    // Kept for the store, which sorts and indexes its rules there.
    std::shared_ptr<WorkerExecutor> worker_;
    std::shared_ptr<SettingsStore> store_;
};

}  // namespace wayrune
