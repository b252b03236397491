#pragma once

#include <memory>

#include "WayruneApp/Adapters/SettingsStoreHandle.hpp"
#include "WayruneApp/Container/AppDependencies.hpp"
#include "WayruneApp/Coordinator/SystemCoordinatorWorkspace.hpp"
#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneApp/Delegate/ShellSeams.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

namespace wayrune {

// The coordinator as the delegate drives it, with the runtime it borrows: the container's
// loop, worker and clock, its own identifier source, the system workspace over the
// container's, and the clipboard the toolkit provides.
class CoordinatorHandleAdapter final : public CoordinatorHandle {
public:
    // `clipboard` must outlive the adapter; the container must hold a workspace.
    CoordinatorHandleAdapter(const AppDependencies& dependencies, SettingsStoreHandle& store,
                             GeneralPasteboard& clipboard, CoordinatorCallbacks callbacks);
    ~CoordinatorHandleAdapter() override;

    void start() override {
        stopped_ = false;
        coordinator_->start();
    }
    void stop() override {
        stopped_ = true;
        coordinator_->stop();
    }
    bool isRunning() const override { return coordinator_->isRunning(); }
    bool isPaused() const override { return coordinator_->isPaused(); }
    bool needsAccessibilityPermission() const override {
        return coordinator_->needsAccessibilityPermission();
    }
    void setPaused(bool paused) override { coordinator_->setPaused(paused); }
    void applySettings(const AppSettings& settings) override {
        coordinator_->applySettings(settings);
    }
    void setSelfDemoPanelActive(bool active) override {
        coordinator_->setSelfDemoPanelActive(active);
    }
    void setOnStateChanged(std::function<void()> onStateChanged) override {
        coordinator_->onStateChanged = std::move(onStateChanged);
    }

    WayruneCoordinator& coordinator() { return *coordinator_; }

private:
    std::shared_ptr<WorkerExecutor> worker_;
    std::shared_ptr<const WallClock> clock_;
    std::shared_ptr<Workspace> workspace_;
    SystemUuidGenerator uuids_;
    SystemCoordinatorWorkspace coordinatorWorkspace_;
    std::shared_ptr<WayruneCoordinator> coordinator_;
    bool stopped_ = true;
};

}  // namespace wayrune
