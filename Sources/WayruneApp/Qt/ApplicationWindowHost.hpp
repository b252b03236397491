#pragma once

#include "SettingsUI/Platform/NativeFileDialogHelper.hpp"
#include "SettingsUI/Qt/Platform/QtDesktopServices.hpp"
#include "SettingsUI/Qt/Platform/QtFilePanels.hpp"
#include "SettingsUI/Qt/Platform/QtFileStore.hpp"
#include "SettingsUI/Qt/Rules/RulesPageEnvironment.hpp"
#include "SettingsUI/Qt/Window/QtWindowHost.hpp"
#include "SettingsUI/Root/SettingsPageContext.hpp"

namespace wayrune {

// The settings side's Qt window host with everything its pages work with: the file
// panels and files of the backup, the desktop's handlers, the clipboard, and the rules
// page's installed applications and favicons.
class ApplicationWindowHost final : public WindowHost {
public:
    // `store` and `loop` must outlive the host and its windows.
    ApplicationWindowHost(SettingsStore& store, MainLoop& loop);

    std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore& store,
                                                     const WindowOptions& options) override {
        return host_.makeSettingsWindow(store, options);
    }
    std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store,
                                                       std::function<void()> onFinish,
                                                       const WindowOptions& options) override {
        return host_.makeOnboardingWindow(store, std::move(onFinish), options);
    }
    ActivationPolicy activationPolicy() const override { return host_.activationPolicy(); }
    void setActivationPolicy(ActivationPolicy policy) override {
        host_.setActivationPolicy(policy);
    }
    void activateApplication() override { host_.activateApplication(); }

private:
    QtFilePanels panels_;
    QtFileStore files_;
    NativeFileDialogHelper dialogs_;
    QtDesktopServices desktop_;
    QtClipboard clipboard_;
    RulesPageEnvironment rules_;
    SettingsPageContext context_;
    QtWindowHost host_;
};

}  // namespace wayrune
