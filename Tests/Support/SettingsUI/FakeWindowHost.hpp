#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SettingsUI/Window/WindowHost.hpp"

namespace wayrune {

// A window that only records what is done to it. Closing it tells its delegate first, as
// a real window does; `userCloses()` plays the user's click on the close button.
class FakeHostedWindow final : public HostedWindow {
public:
    explicit FakeHostedWindow(WindowOptions options, std::vector<std::string>& log)
        : options(std::move(options)), log_(log) {
        currentTitle = this->options.title;
    }
    ~FakeHostedWindow() override;

    void setTitle(const std::string& title) override { currentTitle = title; }
    std::string title() const override { return currentTitle; }
    void makeKeyAndOrderFront() override {
        visible = true;
        ++frontCount;
        log_.push_back("front " + options.title);
    }
    void close() override;
    bool isVisible() const override { return visible; }
    void setDelegate(WindowDelegate* newDelegate) override { delegate = newDelegate; }
    bool capture(const std::filesystem::path& file) override {
        captures.push_back(file);
        return captureSucceeds;
    }

    void userCloses() { close(); }

    WindowOptions options;
    std::string currentTitle;
    bool visible = false;
    int frontCount = 0;
    WindowDelegate* delegate = nullptr;
    bool captureSucceeds = true;
    std::vector<std::filesystem::path> captures;
    std::function<void()> onFinish;  // the onboarding view's finish action
    std::shared_ptr<bool> destroyed;  // set to true when the window goes

private:
    std::vector<std::string>& log_;
};

// Makes fake windows, keeps raw pointers to every window made (valid while the controller
// keeps the window; see `destroyedFlags`) and records the activation policy.
class FakeWindowHost final : public WindowHost {
public:
    std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore& store,
                                                     const WindowOptions& options) override;
    std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store,
                                                       std::function<void()> onFinish,
                                                       const WindowOptions& options) override;
    ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy newPolicy) override {
        policy = newPolicy;
        log.push_back(newPolicy == ActivationPolicy::regular ? "regular" : "accessory");
    }
    void activateApplication() override { log.push_back("activate"); }

    ActivationPolicy policy = ActivationPolicy::accessory;
    std::vector<std::string> log;
    std::vector<FakeHostedWindow*> settingsWindows;
    std::vector<FakeHostedWindow*> onboardingWindows;
    // One flag per onboarding window made, true once that window was destroyed.
    std::vector<std::shared_ptr<bool>> onboardingDestroyed;
};

}  // namespace wayrune
