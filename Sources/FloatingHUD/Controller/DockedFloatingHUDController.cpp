#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"

#include <cmath>

#include "FloatingHUD/Content/HUDRowFitting.hpp"
#include "FloatingHUD/Layout/HUDLayoutCalculator.hpp"

namespace wayrune {

DockedFloatingHUDController::DockedFloatingHUDController(MainLoop& loop, HUDPlatform platform)
    : loop_(loop),
      platform_(platform),
      content_(platform.probe),
      viewModel_(loop),
      monitorBox_(loop),
      lifeline_(std::make_shared<DockedFloatingHUDController*>(this)) {
    viewModel_.onPreviewChanged = [this](const std::optional<HUDHoverPreview>& preview) {
        syncPreviewPanel(preview);
    };
    viewModel_.onStateChanged = [this] { renderContent(); };
}

DockedFloatingHUDController::~DockedFloatingHUDController() {
    // The monitors reach into this object; they go before the rest of it.
    monitorBox_.removeAll();
    screenObserver_.reset();
}

void DockedFloatingHUDController::setActionHandler(ActionHandler handler) {
    viewModel_.onAction = std::move(handler);
}

void DockedFloatingHUDController::ensurePanelCreated() {
    if (!panel_) {
        panel_ = platform_.windows.makeMainBar(*this);
        panel_->setFrame({0, 0, 520, HUDLayoutCalculator::mainBarHeight}, 0);
    }
    if (!previewPanel_) {
        previewPanel_ = platform_.windows.makePreviewBar();
        previewPanel_->setFrame({0, 0, 520, HUDLayoutCalculator::previewBarHeight}, 0);
    }
}

void DockedFloatingHUDController::show(const HUDState& state, const PanelRect& dockedTo,
                                       AppSettings::HUDEdge edge) {
    ensurePanelCreated();
    lastPanelFrame_ = platform_.screens.decoratedFrame(dockedTo);
    preferredEdge_ = edge;
    const bool wasVisible = isVisible_;
    viewModel_.clearHoverImmediately();
    viewModel_.setState(state);
    layoutAndPosition(false);
    scheduleDeferredRelayout(false);
    if (wasVisible) {
        panel_->setAlpha(1);
        panel_->orderFront();
    } else {
        panel_->setAlpha(0);
        panel_->orderFront();
        panel_->animateAlpha(1, fadeInSeconds);
    }
    isVisible_ = true;
    syncPreviewPanel(viewModel_.effectivePreview());
    installShortcutMonitorsIfNeeded();
    installScreenObserverIfNeeded();
}

void DockedFloatingHUDController::update(const HUDState& state) {
    viewModel_.setState(state);
    if (!isVisible_) {
        return;
    }
    layoutAndPosition(true);
    scheduleDeferredRelayout(true);
    syncPreviewPanel(viewModel_.effectivePreview());
}

void DockedFloatingHUDController::reposition(const PanelRect& dockedTo) {
    lastPanelFrame_ = platform_.screens.decoratedFrame(dockedTo);
    if (isVisible_) {
        if (availableWidth() != renderedWidth_) {
            renderContent();  // onto a screen of another width: the row is fitted anew
        }
        layoutAndPosition(true);
    }
}

double DockedFloatingHUDController::availableWidth() const {
    return std::floor(
        HUDLayoutCalculator::widthCeiling(lastPanelFrame_, platform_.screens.visibleFrames()));
}

void DockedFloatingHUDController::hide() {
    removeShortcutMonitors();
    removeScreenObserver();
    isVisible_ = false;
    viewModel_.clearHoverImmediately();
    viewModel_.setState(std::nullopt);
    previewModel_.preview = std::nullopt;
    if (previewPanel_) {
        previewPanel_->render(std::nullopt);
        previewPanel_->orderOut();
    }
    if (panel_) {
        panel_->orderOut();
    }
}

void DockedFloatingHUDController::renderContent() {
    renderedState_ = viewModel_.state();
    renderedRow_.reset();
    renderedWidth_ = availableWidth();
    if (renderedState_) {
        renderedRow_ = HUDRowFitting::fit(content_.mainRow(*renderedState_), renderedWidth_,
                                          platform_.measurer);
    }
    if (panel_) {
        const auto layout = renderedRow_ ? HUDRowLayout::compute(*renderedRow_, platform_.measurer)
                                         : HUDRowLayout{};
        panel_->render(renderedRow_, layout);
    }
}

void DockedFloatingHUDController::layoutAndPosition(bool animated) {
    if (!panel_) {
        return;
    }
    // The row is measured as laid out; an empty bar asks for the smallest width.
    double requested = HUDLayoutCalculator::minWidth;
    if (renderedRow_) {
        const double width = HUDRowLayout::compute(*renderedRow_, platform_.measurer).width;
        if (std::isfinite(width) && width > 0) {
            requested = std::max(std::ceil(width), HUDLayoutCalculator::minWidth);
        }
    }
    const auto placement = HUDLayoutCalculator::computePlacementOnCurrentScreens(
        platform_.screens, lastPanelFrame_, {requested, HUDLayoutCalculator::mainBarHeight},
        preferredEdge_);
    const PanelRect target = placement.frame;
    const PanelRect current = panel_->frame();
    if (!(current == target) || (targetFrame_ && !(*targetFrame_ == target))) {
        const double distance = std::hypot(target.x - current.x, target.y - current.y);
        panel_->setFrame(target, animated && distance < largestAnimatedMove ? moveSeconds : 0);
    }
    targetFrame_ = target;
    if (previewPanel_ && previewPanel_->isOnScreen()) {
        const auto previewFrame = HUDLayoutCalculator::computePreviewPlacementOnCurrentScreens(
            platform_.screens, target, HUDLayoutCalculator::previewBarHeight);
        if (!(previewPanel_->frame() == previewFrame)) {
            previewPanel_->setFrame(previewFrame, 0);
        }
    }
}

void DockedFloatingHUDController::scheduleDeferredRelayout(bool animated) {
    loop_.post([weak = std::weak_ptr(lifeline_), animated] {
        if (const auto self = weak.lock(); self && (*self)->isVisible_) {
            (*self)->layoutAndPosition(animated);
        }
    });
}

void DockedFloatingHUDController::syncPreviewPanel(const std::optional<HUDHoverPreview>& preview) {
    previewModel_.preview = preview;
    if (previewPanel_) {
        previewPanel_->render(preview);
    }
    if (isVisible_ && preview && panel_) {
        ensurePanelCreated();
        // From where the bar is going, not where a move animation has got to, so the
        // preview never trails behind it.
        const PanelRect main = targetFrame_.value_or(panel_->frame());
        const auto frame = HUDLayoutCalculator::computePreviewPlacementOnCurrentScreens(
            platform_.screens, main, HUDLayoutCalculator::previewBarHeight);
        if (previewPanel_->isOnScreen()) {
            if (!(previewPanel_->frame() == frame)) {
                previewPanel_->setFrame(frame, 0);
            }
        } else {
            previewPanel_->setFrame(frame, 0);
            previewPanel_->orderFront();
        }
        return;
    }
    if (previewPanel_ && previewPanel_->isOnScreen()) {
        previewPanel_->orderOut();
    }
}

void DockedFloatingHUDController::installScreenObserverIfNeeded() {
    if (screenObserver_) {
        return;
    }
    screenObserver_ = platform_.screens.observeChanges([weak = std::weak_ptr(lifeline_), this] {
        loop_.post([weak] {
            if (const auto self = weak.lock(); self && (*self)->isVisible_) {
                if ((*self)->availableWidth() != (*self)->renderedWidth_) {
                    (*self)->renderContent();
                }
                (*self)->layoutAndPosition(false);
            }
        });
    });
}

void DockedFloatingHUDController::removeScreenObserver() {
    screenObserver_.reset();
}

void DockedFloatingHUDController::hoverChanged(const HUDHover& hover, bool inside) {
    if (inside) {
        viewModel_.enterHover(hover.id, hover.preview);
    } else {
        viewModel_.exitHover(hover.id);
    }
}

void DockedFloatingHUDController::clicked(const HUDAction& action) {
    if (viewModel_.onAction) {
        auto handler = viewModel_.onAction;  // the handler may replace itself
        handler(action);
    }
}

std::vector<HUDMenuEntry> DockedFloatingHUDController::menuEntries(HUDMenuKind kind) {
    if (!renderedState_) {
        return {};
    }
    return content_.menuEntries(kind, *renderedState_,
                                [weak = std::weak_ptr(lifeline_)](const HUDAction& action) {
                                    if (const auto self = weak.lock()) {
                                        (*self)->clicked(action);
                                    }
                                });
}

void DockedFloatingHUDController::pointerLeftBar() {
    viewModel_.clearHoverImmediately();
}

}  // namespace wayrune
