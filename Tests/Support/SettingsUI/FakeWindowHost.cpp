#include "Support/SettingsUI/FakeWindowHost.hpp"

namespace wayrune {

FakeHostedWindow::~FakeHostedWindow() {
    if (destroyed) {
        *destroyed = true;
    }
}

void FakeHostedWindow::close() {
    if (!visible) {
        return;
    }
    log_.push_back("close " + options.title);
    if (delegate != nullptr) {
        delegate->windowWillClose(*this);
    }
    visible = false;
}

std::unique_ptr<HostedWindow> FakeWindowHost::makeSettingsWindow(SettingsStore&,
                                                                 const WindowOptions& options) {
    auto window = std::make_unique<FakeHostedWindow>(options, log);
    settingsWindows.push_back(window.get());
    log.push_back("make settings");
    return window;
}

std::unique_ptr<HostedWindow> FakeWindowHost::makeOnboardingWindow(SettingsStore&,
                                                                   std::function<void()> onFinish,
                                                                   const WindowOptions& options) {
    auto window = std::make_unique<FakeHostedWindow>(options, log);
    window->onFinish = std::move(onFinish);
    onboardingDestroyed.push_back(std::make_shared<bool>(false));
    window->destroyed = onboardingDestroyed.back();
    onboardingWindows.push_back(window.get());
    log.push_back("make onboarding");
    return window;
}

}  // namespace wayrune
