#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "SettingsUI/Window/WindowHost.hpp"
#include "WayruneApp/Delegate/ShellSeams.hpp"
#include "WayruneApp/StatusMenu/MainMenuModel.hpp"

namespace wayrune {

// Gives every window another host makes the standard main menu: a menu bar with the
// shortcuts of About, Settings, Quit, the edit actions, Close Window and Minimize. The
// bar is rebuilt on every window when the menu changes (a language change). The edit
// actions go to the focused widget of the window.
class MenuBarWindowHost final : public WindowHost {
public:
    // `inner` must outlive this host.
    MenuBarWindowHost(WindowHost& inner, ShellActions actions);

    void setMainMenu(std::vector<MainMenu> menu);

    std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore& store,
                                                     const WindowOptions& options) override;
    std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store,
                                                       std::function<void()> onFinish,
                                                       const WindowOptions& options) override;
    ActivationPolicy activationPolicy() const override { return inner_.activationPolicy(); }
    void setActivationPolicy(ActivationPolicy policy) override {
        inner_.setActivationPolicy(policy);
    }
    void activateApplication() override { inner_.activateApplication(); }

    // Puts the menu bar on one top-level window (replacing an earlier one).
    void install(QWidget& window) const;

private:
    // Runs `make` and installs the menu on the top-level widget it added.
    template <typename Make>
    std::unique_ptr<HostedWindow> withMenu(Make make);

    WindowHost& inner_;
    ShellActions actions_;
    std::vector<MainMenu> menu_;
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace wayrune
