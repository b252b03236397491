#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WayruneApp/Delegate/LoginItemService.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"

namespace wayrune::test {

// One log shared by every fake, so a test can check the order across them.
using CallLog = std::shared_ptr<std::vector<std::string>>;

class FakeCoordinator final : public CoordinatorHandle {
public:
    explicit FakeCoordinator(CallLog log) : log(std::move(log)) {}
    void start() override {
        log->push_back("coordinator.start");
        running = !refuseStart;
    }
    void stop() override {
        log->push_back("coordinator.stop");
        running = false;
    }
    bool isRunning() const override { return running; }
    bool isPaused() const override { return paused; }
    bool needsAccessibilityPermission() const override { return needsAccessibility; }
    void setPaused(bool value) override {
        log->push_back(value ? "coordinator.pause" : "coordinator.resume");
        paused = value;
        running = !value;
    }
    void applySettings(const AppSettings&) override { log->push_back("coordinator.applySettings"); }
    void setSelfDemoPanelActive(bool active) override {
        log->push_back(std::string("coordinator.selfDemo:") + (active ? "on" : "off"));
    }
    void setOnStateChanged(std::function<void()> handler) override {
        onStateChanged = std::move(handler);
    }

    CallLog log;
    bool running = false;
    bool paused = false;
    bool needsAccessibility = false;
    bool refuseStart = false;
    std::function<void()> onStateChanged;
};

class FakeSettings final : public SettingsHandle {
public:
    FakeSettings(CallLog log, SettingsCallbacks callbacks)
        : log(std::move(log)), callbacks(std::move(callbacks)) {}
    AppSettings settings() const override { return current; }
    bool hasCompletedOnboarding() const override { return onboarded; }
    Task<void> refreshPermissions() override {
        log->push_back("settings.refreshPermissions");
        co_return;
    }
    void applyBackgroundUpdateResult(const UpdateCheckResult& result) override {
        log->push_back("settings.applyUpdate:" + result.latestVersion);
    }
    void updateServiceStatus(bool, bool) override {}
    void showWarning(const std::string& message) override { warnings.push_back(message); }

    // Changes the settings as the user would, calling the delegate back.
    void change(const AppSettings& settings) {
        current = settings;
        callbacks.onSettingsChanged(settings);
    }

    CallLog log;
    SettingsCallbacks callbacks;
    AppSettings current;
    bool onboarded = true;
    std::vector<std::string> warnings;
};

class FakeWindows final : public WindowHandle {
public:
    explicit FakeWindows(CallLog log) : log(std::move(log)) {}
    void showSettings(const std::optional<std::string>& section) override {
        log->push_back("windows.showSettings:" + section.value_or("current"));
        visible = true;
    }
    void showOnboarding() override {
        log->push_back("windows.showOnboarding");
        visible = true;
    }
    void refreshLocalizedTitles() override { log->push_back("windows.refreshTitles"); }
    void installMainMenu(const std::vector<MainMenu>& menu) override {
        log->push_back("windows.installMainMenu");
        lastMenu = menu;
    }
    bool hasVisibleWindows() const override { return visible; }
    void closeForTermination() override {
        log->push_back("windows.closeForTermination");
        visible = false;
    }

    CallLog log;
    bool visible = false;
    std::vector<MainMenu> lastMenu;
};

class FakeStatusItem final : public StatusItemView {
public:
    explicit FakeStatusItem(CallLog log) : log(std::move(log)) {}
    void apply(const StatusPresentation& presentation) override {
        log->push_back("status.apply");
        shown = presentation;
    }
    CallLog log;
    std::optional<StatusPresentation> shown;
};

class FakeShell final : public ApplicationShell {
public:
    explicit FakeShell(CallLog log) : log(std::move(log)) {}
    std::unique_ptr<StatusItemView> makeStatusItem(const ShellActions& given) override {
        log->push_back("shell.makeStatusItem");
        actions = given;
        if (!hasTray)
            return nullptr;
        auto item = std::make_unique<FakeStatusItem>(log);
        item_ = item.get();
        return item;
    }
    void activate() override { log->push_back("shell.activate"); }
    void showAbout(const AboutPanelContent& content) override { about = content; }
    void terminate() override { log->push_back("shell.terminate"); }

    FakeStatusItem* item() const { return item_; }

    CallLog log;
    bool hasTray = true;
    ShellActions actions;
    std::optional<AboutPanelContent> about;

private:
    FakeStatusItem* item_ = nullptr;
};

class FakeLoginItems final : public LoginItemService {
public:
    bool isEnabled() const override { return enabled; }
    void registerItem() override {
        ++registrations;
        if (refuse)
            throw std::runtime_error("refused");
        enabled = true;
    }
    void unregisterItem() override {
        ++removals;
        if (refuse)
            throw std::runtime_error("refused");
        enabled = false;
    }
    bool enabled = false;
    bool refuse = false;
    int registrations = 0;
    int removals = 0;
};

}  // namespace wayrune::test
