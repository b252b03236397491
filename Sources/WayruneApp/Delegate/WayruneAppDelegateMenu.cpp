// The status item, the main menu and the menu actions.

#include "WayruneApp/Delegate/DelegateLife.hpp"
#include "WayruneApp/Delegate/WayruneAppDelegate.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/Concurrency/Spawn.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

namespace {

Task<void> refreshAfterMenuOpened(std::weak_ptr<WayruneAppDelegate*> life) {
    if (auto* delegate = aliveDelegate(life)) {
        if (auto* store = delegate->settingsStore())
            co_await store->refreshPermissions();
    }
    if (auto* delegate = aliveDelegate(life))
        delegate->refreshStatusBarAppearance();
}

}  // namespace

ShellActions WayruneAppDelegate::actions() {
    std::weak_ptr<WayruneAppDelegate*> life = life_;
    const auto forward = [life](void (WayruneAppDelegate::*action)()) {
        return [life, action] {
            if (auto* delegate = aliveDelegate(life))
                (delegate->*action)();
        };
    };
    ShellActions actions;
    actions.togglePause = forward(&WayruneAppDelegate::togglePause);
    actions.openSettingsWindow = forward(&WayruneAppDelegate::openSettingsWindow);
    actions.openPermissionsDiagnostics = forward(&WayruneAppDelegate::openPermissionsDiagnostics);
    actions.openUpdateCard = forward(&WayruneAppDelegate::openUpdateCard);
    actions.openOnboardingWindow = forward(&WayruneAppDelegate::openOnboardingWindow);
    actions.showAboutPanel = forward(&WayruneAppDelegate::showAboutPanel);
    actions.quit = forward(&WayruneAppDelegate::quit);
    actions.menuWillOpen = forward(&WayruneAppDelegate::menuWillOpen);
    actions.statusItemClicked = forward(&WayruneAppDelegate::statusItemClicked);
    return actions;
}

void WayruneAppDelegate::installStandardMainMenu() {
    if (windowController_)
        windowController_->installMainMenu(standardMainMenu());
}

void WayruneAppDelegate::setupStatusItem() {
    if (statusItem_)
        return;
    statusItem_ = shell_.makeStatusItem(actions());
    refreshStatusBarAppearance();
}

StatusPresentation WayruneAppDelegate::currentStatusPresentation() const {
    std::optional<ServiceFlags> flags;
    if (coordinator_) {
        flags = ServiceFlags{coordinator_->isPaused(), coordinator_->needsAccessibilityPermission(),
                             coordinator_->isRunning()};
    }
    std::optional<std::string> update;
    if (availableUpdate_ && availableUpdate_->isUpdateAvailable)
        update = availableUpdate_->latestVersion;
    return makeStatusPresentation(flags, update);
}

void WayruneAppDelegate::refreshStatusBarAppearance() {
    if (statusItem_)
        statusItem_->apply(currentStatusPresentation());
}

void WayruneAppDelegate::menuWillOpen() {
    refreshStatusBarAppearance();
    spawn(loop_, refreshAfterMenuOpened(life_));
}

void WayruneAppDelegate::togglePause() {
    if (!coordinator_)
        return;
    coordinator_->setPaused(!coordinator_->isPaused());
    refreshStatusBarAppearance();
}

void WayruneAppDelegate::openSettingsWindow() {
    if (windowController_)
        windowController_->showSettings(std::nullopt);
}

void WayruneAppDelegate::openPermissionsDiagnostics() {
    if (windowController_)
        windowController_->showSettings(std::string("overview"));
}

void WayruneAppDelegate::openUpdateCard() {
    if (windowController_)
        windowController_->showSettings(std::string("preferences"));
}

void WayruneAppDelegate::openOnboardingWindow() {
    if (windowController_)
        windowController_->showOnboarding();
}

void WayruneAppDelegate::showAboutPanel() {
    shell_.activate();
    AboutPanelContent content;
    content.applicationName = WayruneConstants::appName;
    content.version = dependencies_ ? dependencies_->appVersion : std::string("1.0.0");
    content.credits = L10n(
        "Context-Aware File Path Memory for " + PlatformWords::systemName() +
            "\n"
            "100% Local SQLite · Private Windows Never Recorded · Zero Screen Recording on First "
            "Install",
        "上下文感知 " + PlatformWords::systemName() +
            " 文件路径记忆工具\n"
            "100% 纯本地 SQLite 存储 · 无痕窗口永不记录 · 首装零录屏权限");
    shell_.showAbout(content);
}

void WayruneAppDelegate::quit() {
    // Before the toolkit closes the windows as the loop ends, which would read as the
    // user closing the onboarding and finish it.
    if (windowController_)
        windowController_->closeForTermination();
    shell_.terminate();
}

}  // namespace wayrune
