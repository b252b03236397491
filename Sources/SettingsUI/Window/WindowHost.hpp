#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "WayruneCore/ActivationPolicy.hpp"

namespace wayrune {

class SettingsStore;
class HostedWindow;

// Told by a hosted window that it is about to close, by any means (its close button, the
// controller, the view's own finish action).
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowWillClose(HostedWindow& window) = 0;
};

// What the controller asks of a window it creates.
struct WindowOptions {
    std::string title;
    int width = 0;
    int height = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
    bool resizable = false;
    bool miniaturizable = false;
};

// One window made by the host. Main thread only.
class HostedWindow {
public:
    virtual ~HostedWindow() = default;

    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    // Shows the window, raises it and gives it the keyboard focus.
    virtual void makeKeyAndOrderFront() = 0;
    // Closes the window: the delegate, if any, is told first; the window stays usable and
    // can be shown again.
    virtual void close() = 0;
    virtual bool isVisible() const = 0;
    // Null detaches: the window then closes without telling anyone.
    virtual void setDelegate(WindowDelegate* delegate) = 0;
    // Writes what the window shows (its client area) as a PNG file, replacing the file in
    // one step. False when the window has no size or the image cannot be encoded or
    // written.
    virtual bool capture(const std::filesystem::path& file) = 0;
};

// Makes the two windows and switches the application's activation policy. The Qt host is
// `QtWindowHost`; tests use `FakeWindowHost`.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // A window hosting the settings root view on `store`, centred, not yet shown.
    virtual std::unique_ptr<HostedWindow> makeSettingsWindow(SettingsStore& store,
                                                             const WindowOptions& options) = 0;
    // A window hosting the onboarding on `store`; its view calls `onFinish` when the user
    // finishes. Centred, not yet shown.
    virtual std::unique_ptr<HostedWindow> makeOnboardingWindow(SettingsStore& store,
                                                               std::function<void()> onFinish,
                                                               const WindowOptions& options) = 0;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Brings the application to the front, ahead of other applications.
    virtual void activateApplication() = 0;
};

}  // namespace wayrune
