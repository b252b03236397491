#include "SettingsUI/Window/SettingsWindowController.hpp"

#include "SettingsUI/Store/SettingsStore.hpp"
#include "WayruneCore/AppLocalization.hpp"

namespace wayrune {

SettingsWindowController::SettingsWindowController(SettingsStore& store, WindowHost& host)
    : store_(store), host_(host), lifetime_(std::make_shared<SettingsWindowController*>(this)) {}

SettingsWindowController::~SettingsWindowController() {
    // The windows outlive nothing of ours: they stop reporting to a controller that is gone.
    if (settingsWindow_) {
        settingsWindow_->setDelegate(nullptr);
    }
    if (onboardingWindow_) {
        onboardingWindow_->setDelegate(nullptr);
    }
}

std::string SettingsWindowController::settingsWindowTitle() {
    return L10n("Wayrune Settings & Rules", "Wayrune 设置与规则管理");
}

std::string SettingsWindowController::onboardingWindowTitle() {
    return L10n("Welcome to Wayrune", "欢迎使用 Wayrune");
}

void SettingsWindowController::showSettings(std::optional<SettingsSection> section) {
    if (section) {
        store_.selectedSection = *section;
    }
    store_.isSettingsWindowOpen = true;
    bringToFront(ensureSettingsWindow());
    store_.start(store_.refreshAll());
}

void SettingsWindowController::showOnboarding() {
    bringToFront(recreateOnboardingWindow());
}

void SettingsWindowController::bringToFront(HostedWindow& window) {
    if (host_.activationPolicy() != ActivationPolicy::regular) {
        host_.setActivationPolicy(ActivationPolicy::regular);
    }
    host_.activateApplication();
    window.makeKeyAndOrderFront();
    if (onWindowVisibilityChanged) {
        onWindowVisibilityChanged(true);
    }
}

void SettingsWindowController::closeOnboarding() {
    if (onboardingWindow_) {
        onboardingWindow_->close();
    }
}

void SettingsWindowController::closeAll() {
    if (settingsWindow_) {
        settingsWindow_->close();
    }
    closeOnboarding();
}

void SettingsWindowController::closeAllForTermination() {
    if (onboardingWindow_) {
        onboardingWindow_->setDelegate(nullptr);
        onboardingWindow_->close();
        retire(std::move(onboardingWindow_));
    }
    if (settingsWindow_) {
        settingsWindow_->close();
    }
}

void SettingsWindowController::refreshLocalizedTitles() {
    if (settingsWindow_) {
        settingsWindow_->setTitle(settingsWindowTitle());
    }
    if (onboardingWindow_) {
        onboardingWindow_->setTitle(onboardingWindowTitle());
    }
}

bool SettingsWindowController::isSettingsVisible() const {
    return settingsWindow_ && settingsWindow_->isVisible();
}

bool SettingsWindowController::isOnboardingVisible() const {
    return onboardingWindow_ && onboardingWindow_->isVisible();
}

bool SettingsWindowController::hasVisibleWindow() const {
    return isSettingsVisible() || isOnboardingVisible();
}

HostedWindow& SettingsWindowController::ensureSettingsWindow() {
    if (!settingsWindow_) {
        WindowOptions options;
        options.title = settingsWindowTitle();
        options.width = settingsWidth;
        options.height = settingsHeight;
        options.minimumWidth = settingsMinimumWidth;
        options.minimumHeight = settingsMinimumHeight;
        options.resizable = true;
        options.miniaturizable = true;
        settingsWindow_ = host_.makeSettingsWindow(store_, options);
        settingsWindow_->setDelegate(this);
    }
    return *settingsWindow_;
}

HostedWindow& SettingsWindowController::recreateOnboardingWindow() {
    if (auto old = std::move(onboardingWindow_)) {
        // Replaced, not finished: its closing neither completes the onboarding nor changes
        // the activation policy.
        old->setDelegate(nullptr);
        old->close();
        retire(std::move(old));
    }
    WindowOptions options;
    options.title = onboardingWindowTitle();
    options.width = options.minimumWidth = onboardingWidth;
    options.height = options.minimumHeight = onboardingHeight;
    auto onFinish = [weakController = std::weak_ptr<SettingsWindowController*>(lifetime_)] {
        if (const auto controller = weakController.lock()) {
            (*controller)->closeOnboarding();
        }
    };
    onboardingWindow_ = host_.makeOnboardingWindow(store_, std::move(onFinish), options);
    onboardingWindow_->setDelegate(this);
    return *onboardingWindow_;
}

void SettingsWindowController::windowWillClose(HostedWindow& window) {
    if (&window == settingsWindow_.get()) {
        store_.isSettingsWindowOpen = false;
    }
    if (&window == onboardingWindow_.get()) {
        retire(std::move(onboardingWindow_));
        if (!store_.hasCompletedOnboarding()) {
            store_.completeOnboarding();
        }
    }
    restoreAccessoryPolicyIfNoWindowsRemain(&window);
}

void SettingsWindowController::restoreAccessoryPolicyIfNoWindowsRemain(
    const HostedWindow* excluding) {
    for (const HostedWindow* window : {settingsWindow_.get(), onboardingWindow_.get()}) {
        if (window != nullptr && window != excluding && window->isVisible()) {
            return;
        }
    }
    if (host_.activationPolicy() != ActivationPolicy::accessory) {
        host_.setActivationPolicy(ActivationPolicy::accessory);
    }
    if (onWindowVisibilityChanged) {
        onWindowVisibilityChanged(false);
    }
}

void SettingsWindowController::retire(std::unique_ptr<HostedWindow> window) {
    if (!window) {
        return;
    }
    std::shared_ptr<HostedWindow> retired(std::move(window));
    store_.mainLoop().post([retired] { static_cast<void>(retired); });
}

bool SettingsWindowController::capture(HostedWindow* window, const std::filesystem::path& file) {
    return window != nullptr && window->capture(file);
}

bool SettingsWindowController::captureWindowSnapshot(const std::filesystem::path& file) {
    return capture(settingsWindow_.get(), file);
}

bool SettingsWindowController::captureOnboardingSnapshot(const std::filesystem::path& file) {
    return capture(onboardingWindow_.get(), file);
}

}  // namespace wayrune
