#pragma once

#include <memory>
#include <optional>
#include <string>

#include "FloatingHUD/Content/FloatingHUDView.hpp"
#include "FloatingHUD/Content/HUDTextMeasurer.hpp"
#include "FloatingHUD/Controller/EventMonitorBox.hpp"
#include "FloatingHUD/Controller/HUDKeyMonitors.hpp"
#include "FloatingHUD/Controller/HUDWindows.hpp"
#include "FloatingHUD/Layout/HUDScreens.hpp"
#include "FloatingHUD/Model/HUDHoverPreviewModel.hpp"
#include "FloatingHUD/Model/HUDViewModel.hpp"
#include "WayruneCore/Protocols/FloatingHUDProtocol.hpp"

namespace wayrune {

// The platform the bar runs on: its windows, how text measures, the screens and the key
// monitors. All outlive the controller.
struct HUDPlatform {
    HUDWindowSystem& windows;
    HUDTextMeasurer& measurer;
    HUDScreens& screens;
    HUDKeyMonitors& keys;
    const FileSystemProbe& probe = systemFileSystemProbe();
};

// The floating bar docked to a dialog: the main bar with the row, and the thin preview
// bar under it (over it when there is no room) with what the hovered element would do or
// the status line. Windows are made on first use and only ordered out when hidden; the
// key monitors and the screen observer exist only while the bar is shown. Main thread
// only; one instance lives for the whole run.
class DockedFloatingHUDController final : public FloatingHUDProtocol, private HUDMainBarEvents {
public:
    static constexpr double fadeInSeconds = 0.14;
    static constexpr double moveSeconds = 0.12;
    static constexpr double largestAnimatedMove = 120;  // points; longer moves jump

    DockedFloatingHUDController(MainLoop& loop, HUDPlatform platform);
    ~DockedFloatingHUDController() override;

    bool isVisible() const override { return isVisible_; }
    std::optional<HUDState> currentState() const override { return viewModel_.state(); }
    void setActionHandler(ActionHandler handler) override;
    void show(const HUDState& state, const PanelRect& dockedTo, AppSettings::HUDEdge edge) override;
    void update(const HUDState& state) override;
    void reposition(const PanelRect& dockedTo) override;
    void hide() override;

    // Makes the bar's windows now, hidden, so the first dialog does not wait for them.
    void prepareWindows() { ensurePanelCreated(); }

    // ⌥⌘1 to ⌥⌘3 while the bar is shown.
    void installShortcutMonitorsIfNeeded();
    void removeShortcutMonitors();
    // Raises a jump to the recent folder at `index` (0 to 2) of the shown state; false
    // when the bar is hidden, there is no such folder or it is unavailable.
    bool triggerRecentShortcut(int index);

    // Writes the bar as a PNG at `path`, with the preview bar as it looks while the
    // pointer rests on a chip of `simulatedHoverPath` when one is given. False, without
    // writing, before the bar was shown or when a window has nothing to draw.
    bool captureSnapshot(const std::string& path,
                         const std::optional<std::string>& simulatedHoverPath = std::nullopt);

    HUDViewModel& viewModel() { return viewModel_; }
    const HUDHoverPreviewModel& previewModel() const { return previewModel_; }
    // The frame the bar was last sent to (it may still be moving there).
    const std::optional<PanelRect>& targetFrame() const { return targetFrame_; }
    bool hasShortcutMonitors() const { return !monitorBox_.empty(); }
    bool hasScreenObserver() const { return screenObserver_ != nullptr; }

private:
    void ensurePanelCreated();
    void layoutAndPosition(bool animated);
    void scheduleDeferredRelayout(bool animated);
    void syncPreviewPanel(const std::optional<HUDHoverPreview>& preview);
    void installScreenObserverIfNeeded();
    void removeScreenObserver();
    void renderContent();
    double availableWidth() const;  // the widest bar beside the dialog, in whole points

    // HUDMainBarEvents
    void hoverChanged(const HUDHover& hover, bool inside) override;
    void clicked(const HUDAction& action) override;
    std::vector<HUDMenuEntry> menuEntries(HUDMenuKind kind) override;
    void pointerLeftBar() override;

    MainLoop& loop_;
    HUDPlatform platform_;
    FloatingHUDView content_;
    bool isVisible_ = false;
    HUDViewModel viewModel_;
    HUDHoverPreviewModel previewModel_;
    std::unique_ptr<HUDMainBarWindow> panel_;
    std::unique_ptr<HUDPreviewBarWindow> previewPanel_;
    PanelRect lastPanelFrame_;
    AppSettings::HUDEdge preferredEdge_ = AppSettings::HUDEdge::automatic;
    std::optional<PanelRect> targetFrame_;
    std::optional<HUDState> renderedState_;         // what the row and its menus were built from
    std::optional<HUDRowDescription> renderedRow_;  // fitted to `renderedWidth_`
    double renderedWidth_ = 0;
    EventMonitorBox monitorBox_;
    std::unique_ptr<HUDMonitorToken> screenObserver_;
    // Work posted to the loop holds this weakly and does nothing once the controller went.
    std::shared_ptr<DockedFloatingHUDController*> lifeline_;
};

}  // namespace wayrune
