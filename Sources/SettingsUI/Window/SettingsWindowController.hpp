#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SettingsUI/Store/SettingsSection.hpp"
#include "SettingsUI/Window/WindowHost.hpp"

namespace wayrune {

class SettingsStore;

// Owns the settings window (created on first use, then kept for the run) and the
// onboarding window (created anew for every `showOnboarding()`), and keeps the application
// an ordinary one while either is on screen. Closing the onboarding window by any means
// completes the onboarding. Main thread only; the store and the host must outlive it.
class SettingsWindowController final : public WindowDelegate {
public:
    static constexpr int settingsWidth = 980;
    static constexpr int settingsHeight = 660;
    static constexpr int settingsMinimumWidth = 900;
    static constexpr int settingsMinimumHeight = 580;
    static constexpr int onboardingWidth = 620;
    static constexpr int onboardingHeight = 500;

    SettingsWindowController(SettingsStore& store, WindowHost& host);
    ~SettingsWindowController() override;
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    // Shows the settings window, on `section` when one is given (else on the store's
    // current section), and starts a refresh of the store's data without waiting for it.
    void showSettings(std::optional<SettingsSection> section = std::nullopt);
    // Replaces any onboarding window (without completing the onboarding) with a new one.
    void showOnboarding();
    void closeOnboarding();
    // The settings window, then the onboarding window, each if present.
    void closeAll();
    // Closes both windows as the program ends. The onboarding stays unfinished, so it
    // shows again at the next start: only the user's own completion or close finishes it.
    void closeAllForTermination();
    // Re-applies both titles in the current interface language.
    void refreshLocalizedTitles();

    bool isSettingsVisible() const;
    bool isOnboardingVisible() const;
    bool hasVisibleWindow() const;

    // Told true when a window is shown, false when the last one has closed.
    std::function<void(bool)> onWindowVisibilityChanged;

    void windowWillClose(HostedWindow& window) override;

    // Write the window's client area as a PNG; false when the window was never created or
    // the image cannot be written.
    bool captureWindowSnapshot(const std::filesystem::path& file);
    bool captureOnboardingSnapshot(const std::filesystem::path& file);

    static std::string settingsWindowTitle();
    static std::string onboardingWindowTitle();

    // For the snapshot test: the windows as they are, null when absent.
    HostedWindow* settingsWindow() const { return settingsWindow_.get(); }
    HostedWindow* onboardingWindow() const { return onboardingWindow_.get(); }

private:
    HostedWindow& ensureSettingsWindow();
    HostedWindow& recreateOnboardingWindow();
    void restoreAccessoryPolicyIfNoWindowsRemain(const HostedWindow* excluding);
    void bringToFront(HostedWindow& window);
    // A window leaving the controller is destroyed from the loop, never inside its own
    // close handling.
    void retire(std::unique_ptr<HostedWindow> window);
    static bool capture(HostedWindow* window, const std::filesystem::path& file);

    SettingsStore& store_;
    WindowHost& host_;
    std::unique_ptr<HostedWindow> settingsWindow_;
    std::unique_ptr<HostedWindow> onboardingWindow_;
    std::shared_ptr<SettingsWindowController*> lifetime_;
};

}  // namespace wayrune
