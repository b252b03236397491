#pragma once

#include <memory>

#include "SettingsUI/Window/SettingsWindowController.hpp"
#include "WayruneApp/Delegate/ShellSeams.hpp"
#include "WayruneApp/Qt/MenuBarWindowHost.hpp"

namespace wayrune {

// The settings and onboarding windows as the delegate drives them: the settings window
// controller on a host whose windows carry the standard main menu.
class SettingsWindowHandle final : public WindowHandle {
public:
    // `store` must outlive the handle; `host` makes the windows.
    SettingsWindowHandle(SettingsStore& store, std::unique_ptr<WindowHost> host,
                         ShellActions actions);
    ~SettingsWindowHandle() override;

    void showSettings(const std::optional<std::string>& section) override;
    void showOnboarding() override { controller_->showOnboarding(); }
    void refreshLocalizedTitles() override { controller_->refreshLocalizedTitles(); }
    void installMainMenu(const std::vector<MainMenu>& menu) override {
        menuHost_.setMainMenu(menu);
    }
    bool hasVisibleWindows() const override { return controller_->hasVisibleWindow(); }
    void closeForTermination() override { controller_->closeAllForTermination(); }

    SettingsWindowController& controller() { return *controller_; }

private:
    std::unique_ptr<WindowHost> host_;
    MenuBarWindowHost menuHost_;
    std::unique_ptr<SettingsWindowController> controller_;
};

}  // namespace wayrune
