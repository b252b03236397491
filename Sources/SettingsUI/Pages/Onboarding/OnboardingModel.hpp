#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Pages/Onboarding/SampleSavePanel.hpp"
#include "SettingsUI/Theme/SettingsFormatters.hpp"
#include "SettingsUI/Theme/ThemeColor.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"

namespace wayrune {

class SettingsStore;

// One numbered badge of the step header.
struct OnboardingStepBadge {
    enum class Phase { done, active, upcoming };

    std::string title;
    Phase phase = Phase::upcoming;
    // The numeral shown while not done ("1", "2", "3"); a done badge shows a check mark.
    std::string numeral;
    // The connector after this badge is active; false for the last badge.
    bool connectorAfterIsActive = false;

    bool operator==(const OnboardingStepBadge&) const = default;
};

struct OnboardingFeatureRow {
    std::string_view symbol;
    std::string title;
    std::string detail;
};

struct OnboardingTipRow {
    std::string keycap;
    std::string text;
};

// The buttons of the footer for the current step.
struct OnboardingFooter {
    bool showsBack = false;
    bool showsSetUpLater = false;
    // The button on the right, which is also the default button.
    std::string primaryTitle;
    bool isPrimaryEnabled = true;
};

// The first-run guide: Welcome, Accessibility and Ready to Try. While the Accessibility
// step is shown (and the view is on screen) it refreshes the permission report at once
// and then every 1.5 seconds on the main loop's timers until Accessibility is granted or
// the step changes. The Ready step opens the demonstration Save dialog. One model per
// showing of the onboarding window; main thread only; the store and the panel must
// outlive it.
class OnboardingModel {
public:
    static constexpr int welcomeStep = 0;
    static constexpr int accessibilityStep = 1;
    static constexpr int readyStep = 2;
    static constexpr double pollInterval = 1.5;

    static constexpr std::string_view welcomeSymbol = "folder.badge.gearshape";
    static constexpr std::string_view doneBadgeSymbol = "checkmark";
    static constexpr std::string_view grantedSymbol = "checkmark.circle.fill";
    static constexpr std::string_view requestSymbol = "hand.tap.fill";
    static constexpr std::string_view noteSymbol = "checkmark.shield";
    static constexpr std::string_view readySymbol = "checkmark.seal.fill";
    static constexpr std::string_view demoSymbol = "play.circle.fill";

    OnboardingModel(SettingsStore& store, SampleSavePanel& panel,
                    std::function<void()> onFinish = {});
    OnboardingModel(const OnboardingModel&) = delete;
    OnboardingModel& operator=(const OnboardingModel&) = delete;
    ~OnboardingModel();

    // ---- Lifecycle ----
    // The view is on screen: one refresh, and polling while on the Accessibility step.
    void appear();
    // The view went away: polling stops.
    void disappear();
    // Fires after every change of the model's own state (step, demonstration).
    std::function<void()> onChange;

    // ---- State ----
    int step() const { return step_; }
    bool accessibilityGranted() const;
    bool isSampleDialogOpen() const { return *sampleOpen_; }

    // ---- Header and footer ----
    static std::string stepTitle(int index);
    std::vector<OnboardingStepBadge> badges() const;
    OnboardingFooter footer() const;
    static std::string backTitle();
    static std::string setUpLaterTitle();
    // The footer's buttons.
    void back();
    void setUpLater();
    // "Get Started", "Continue" or "Finish & Start Using Wayrune", by step; a disabled
    // Continue does nothing.
    void primary();

    // ---- Welcome ----
    static std::string welcomeTitle();
    static std::string welcomeSubtitle();
    static std::vector<OnboardingFeatureRow> features();

    // ---- Accessibility ----
    static std::string accessibilityTitle();
    static std::string accessibilitySubtitle();
    static std::string accessibilityLabel();
    PermissionBadge accessibilityBadge() const;
    std::string accessibilityStatusLine() const;
    // The three buttons show only while not granted.
    bool showsPermissionButtons() const { return !accessibilityGranted(); }
    static std::string requestTitle();
    static std::string openSettingsTitle();
    static std::string refreshTitle();
    void requestAccessibility();
    void openSystemSettings();
    void refresh();
    static std::string noteText();

    // ---- Ready to Try ----
    static std::string readyTitle();
    static std::string readySubtitle();
    static std::string tryCardTitle();
    static std::vector<OnboardingTipRow> tips();
    static std::string demoTitle();
    bool isDemoEnabled() const;
    std::string demoCaption() const;
    // Opens the demonstration Save dialog with the self-demo flag raised; nothing while
    // one is open. The flag is lowered when the dialog closes, even after the model went.
    void launchSampleSaveDialog();

private:
    void setStep(int step);
    void restartPolling();
    void poll(std::uint64_t generation);
    void afterPollRefresh(std::uint64_t generation);
    void notify();

    SettingsStore& store_;
    SampleSavePanel& panel_;
    std::function<void()> onFinish_;
    int step_ = welcomeStep;
    bool isVisible_ = false;
    // Shared with the dialog's completion, which may run after the model has gone.
    std::shared_ptr<bool> sampleOpen_ = std::make_shared<bool>(false);
    std::uint64_t pollGeneration_ = 0;
    ScopedTimer pollTimer_;
    // Held weakly by the polling's callbacks, which end without effect once it is gone.
    std::shared_ptr<OnboardingModel*> lifetime_;
};

}  // namespace wayrune
