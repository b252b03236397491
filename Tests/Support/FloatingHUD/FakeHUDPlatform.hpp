#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FloatingHUD/Content/HUDTextMeasurer.hpp"
#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"
#include "FloatingHUD/Controller/HUDWindows.hpp"
#include "FloatingHUD/Layout/HUDScreens.hpp"

namespace wayrune {

// Text of a fixed width per character: half the font size for ASCII, the full size for
// anything else (CJK), plus 5 % in bold weights; lines 1.25 times the size.
class FakeTextMeasurer final : public HUDTextMeasurer {
public:
    double width(std::string_view text, const HUDFont& font) const override;
    double lineHeight(const HUDFont& font) const override { return font.size * 1.25; }
};

// A window that records what the controller does with it. A move with an animation
// stays where it was until the test calls `finishAnimation()`.
class FakeHUDWindow {
public:
    struct FrameCall {
        PanelRect frame;
        double animationSeconds = 0;
    };

    PanelRect currentFrame;
    std::optional<PanelRect> pendingFrame;
    bool onScreen = false;
    double alpha = 1;
    std::vector<FrameCall> frameCalls;
    std::vector<std::pair<double, double>> alphaAnimations;  // target, seconds
    int orderFrontCalls = 0;
    int orderOutCalls = 0;

    void finishAnimation() {
        if (pendingFrame) {
            currentFrame = *std::exchange(pendingFrame, std::nullopt);
        }
    }

protected:
    void recordFrame(const PanelRect& frame, double seconds) {
        frameCalls.push_back({frame, seconds});
        if (seconds > 0) {
            pendingFrame = frame;
        } else {
            pendingFrame.reset();
            currentFrame = frame;
        }
    }
};

class FakeMainBarWindow final : public HUDMainBarWindow, public FakeHUDWindow {
public:
    explicit FakeMainBarWindow(HUDMainBarEvents& events) : events(events) {}

    PanelRect frame() const override { return currentFrame; }
    void setFrame(const PanelRect& frame, double seconds) override { recordFrame(frame, seconds); }
    bool isOnScreen() const override { return onScreen; }
    void orderFront() override { ++orderFrontCalls, onScreen = true; }
    void orderOut() override { ++orderOutCalls, onScreen = false; }
    void setAlpha(double value) override { alpha = value; }
    void animateAlpha(double value, double seconds) override {
        alphaAnimations.emplace_back(value, seconds);
    }
    void render(const std::optional<HUDRowDescription>& row, const HUDRowLayout& layout) override {
        ++renderCount;
        renderedRow = row;
        renderedLayout = layout;
    }

    HUDMainBarEvents& events;
    int renderCount = 0;
    std::optional<HUDRowDescription> renderedRow;
    HUDRowLayout renderedLayout;
};

class FakePreviewBarWindow final : public HUDPreviewBarWindow, public FakeHUDWindow {
public:
    PanelRect frame() const override { return currentFrame; }
    void setFrame(const PanelRect& frame, double seconds) override { recordFrame(frame, seconds); }
    bool isOnScreen() const override { return onScreen; }
    void orderFront() override { ++orderFrontCalls, onScreen = true; }
    void orderOut() override { ++orderOutCalls, onScreen = false; }
    void setAlpha(double value) override { alpha = value; }
    void animateAlpha(double value, double seconds) override {
        alphaAnimations.emplace_back(value, seconds);
    }
    void render(const std::optional<HUDHoverPreview>& preview) override { rendered = preview; }

    std::optional<HUDHoverPreview> rendered;
};

class FakeHUDWindowSystem final : public HUDWindowSystem {
public:
    std::unique_ptr<HUDMainBarWindow> makeMainBar(HUDMainBarEvents& events) override;
    std::unique_ptr<HUDPreviewBarWindow> makePreviewBar() override;
    bool writeSnapshot(HUDMainBarWindow& main, HUDPreviewBarWindow* preview,
                       const std::string& path) override;

    // Owned by the controller; valid while it lives.
    FakeMainBarWindow* main = nullptr;
    FakePreviewBarWindow* preview = nullptr;
    int mainBarsMade = 0;
    int previewBarsMade = 0;

    struct SnapshotCall {
        std::string path;
        bool withPreview = false;
        std::optional<HUDHoverPreview> preview;
    };
    std::vector<SnapshotCall> snapshots;
    bool snapshotSucceeds = true;
};

// Screens the test sets; `changeScreens` tells the observers.
class FakeHUDScreens final : public HUDScreens {
public:
    std::vector<PanelRect> frames{{0, 0, 1440, 900}};

    std::vector<PanelRect> visibleFrames() const override { return frames; }
    std::unique_ptr<HUDMonitorToken> observeChanges(std::function<void()> changed) override;
    void changeScreens(std::vector<PanelRect> newFrames);
    std::size_t observerCount() const { return observers_->size(); }

private:
    std::shared_ptr<std::map<int, std::function<void()>>> observers_ =
        std::make_shared<std::map<int, std::function<void()>>>();
    int nextID_ = 0;
};

// Key monitors the test presses keys into.
class FakeHUDKeyMonitors final : public HUDKeyMonitors {
public:
    bool globalAvailable = true;

    bool hasGlobalMonitor() const override { return globalAvailable; }
    std::unique_ptr<HUDMonitorToken> addGlobalKeyDownMonitor(
        std::function<void(const HUDKeyEvent&)> handler) override;
    std::unique_ptr<HUDMonitorToken> addLocalKeyDownMonitor(
        std::function<bool(const HUDKeyEvent&)> handler) override;

    // A press in another application: every global monitor hears it.
    void pressInOtherApplication(const HUDKeyEvent& event);
    // A press in one of our windows: true when a local monitor consumed it.
    bool pressInOwnWindow(const HUDKeyEvent& event);

    std::size_t installedGlobal() const { return state_->global.size(); }
    std::size_t installedLocal() const { return state_->local.size(); }
    int installCalls = 0;

private:
    struct State {
        std::map<int, std::function<void(const HUDKeyEvent&)>> global;
        std::map<int, std::function<bool(const HUDKeyEvent&)>> local;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int nextID_ = 0;
};

// ⌥⌘ plus a digit key of the main block, as the key monitors report it.
HUDKeyEvent optionCommandDigit(int digit);

}  // namespace wayrune
