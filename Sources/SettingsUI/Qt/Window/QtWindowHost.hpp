#pragma once

#include "SettingsUI/Qt/Root/SettingsPageCatalog.hpp"
#include "SettingsUI/Window/WindowHost.hpp"

namespace wayrune {

// Makes the settings and onboarding windows as top-level Qt widgets: the settings window
// hosts `SettingsRootView`, the onboarding window the catalogue's onboarding view. There is
// no dock on this desktop, so the activation policy is kept as state for the controller
// (the tray icon stays either way); activating raises the application's windows.
class QtWindowHost final : public WindowHost {
public:
    // `context` and `catalog` must outlive the host and every window it makes.
    QtWindowHost(SettingsPageContext& context, SettingsPageCatalog catalog);

    std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore& store,
                                                     const WindowOptions& options) override;
    std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store,
                                                       std::function<void()> onFinish,
                                                       const WindowOptions& options) override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    void activateApplication() override;

    const SettingsPageCatalog& catalog() const { return catalog_; }

private:
    SettingsPageContext& context_;
    SettingsPageCatalog catalog_;
    ActivationPolicy policy_ = ActivationPolicy::accessory;
};

// Writes `widget`'s client area as a PNG through `QSaveFile`; false when the widget has no
// size or the image cannot be encoded or written.
bool writeWidgetSnapshot(QWidget& widget, const std::filesystem::path& file);

}  // namespace wayrune
