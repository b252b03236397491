#pragma once

#include <functional>
#include <optional>
#include <string>

#include "FloatingHUD/Model/HUDHoverPreview.hpp"
#include "WayruneCore/Concurrency/MainLoop.hpp"
#include "WayruneCore/HUDAction.hpp"
#include "WayruneCore/HUDState.hpp"

namespace wayrune {

// The state behind the main bar: the coordinator's last `HUDState`, the action callback
// and the hover preview. Main thread only.
//
// Moving the pointer from one chip to the next must not flash an empty preview bar, so
// leaving an element clears its preview only after a short delay, which entering another
// element cancels; only the element that set the preview can clear it.
class HUDViewModel {
public:
    static constexpr double hoverClearDelay = 0.045;  // seconds

    using ActionHandler = std::function<void(const HUDAction&)>;
    using PreviewHandler = std::function<void(const std::optional<HUDHoverPreview>&)>;

    explicit HUDViewModel(MainLoop& loop);

    const std::optional<HUDState>& state() const { return state_; }
    // Stores the state, tells `onStateChanged` and then `onPreviewChanged`, also when the
    // state is unchanged (the content redraws and the preview bar follows).
    void setState(std::optional<HUDState> state);

    // The hovered element's preview; else the status line when it has words in it (drawn
    // as a warning when the status says so); else nothing.
    std::optional<HUDHoverPreview> effectivePreview() const;

    void enterHover(const std::string& id, const HUDHoverPreview& preview);
    void exitHover(const std::string& id);
    void clearHoverImmediately();

    const std::optional<HUDHoverPreview>& hoveredPreview() const { return hoveredPreview_; }
    const std::optional<std::string>& activeHoverID() const { return activeHoverID_; }

    ActionHandler onAction;
    PreviewHandler onPreviewChanged;
    std::function<void()> onStateChanged;

private:
    void notifyPreview();

    MainLoop& loop_;
    std::optional<HUDState> state_;
    std::optional<HUDHoverPreview> hoveredPreview_;
    std::optional<std::string> activeHoverID_;
    ScopedTimer clearHoverTask_;  // cancelled when the model goes
};

}  // namespace wayrune
