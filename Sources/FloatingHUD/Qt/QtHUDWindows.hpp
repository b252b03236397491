#pragma once

#include <memory>

#include "FloatingHUD/Controller/HUDWindows.hpp"
#include "FloatingHUD/Qt/FloatingHUDPanel.hpp"
#include "FloatingHUD/Qt/FloatingHUDRowView.hpp"
#include "FloatingHUD/Qt/HUDHoverPreviewView.hpp"

namespace wayrune {

// The main bar: a floating panel with the rounded background and the row.
class QtMainBarWindow final : public HUDMainBarWindow {
public:
    explicit QtMainBarWindow(HUDMainBarEvents& events);

    PanelRect frame() const override { return panel_->hudFrame(); }
    void setFrame(const PanelRect& frame, double seconds) override {
        panel_->setHUDFrame(frame, seconds);
    }
    bool isOnScreen() const override { return panel_->isVisible(); }
    void orderFront() override { panel_->orderFrontWithoutActivating(); }
    void orderOut() override { panel_->hide(); }
    void setAlpha(double alpha) override { panel_->setHUDAlpha(alpha); }
    void animateAlpha(double alpha, double seconds) override {
        panel_->animateHUDAlpha(alpha, seconds);
    }
    void render(const std::optional<HUDRowDescription>& row, const HUDRowLayout& layout) override;

    FloatingHUDPanel& panel() { return *panel_; }
    FrostedHUDContainerView& container() { return *container_; }
    FloatingHUDRowView& row() { return *row_; }

private:
    std::unique_ptr<FloatingHUDPanel> panel_;
    FrostedHUDContainerView* container_;
    FloatingHUDRowView* row_;
};

// The preview bar: a floating panel that lets the pointer through, with the preview.
class QtPreviewBarWindow final : public HUDPreviewBarWindow {
public:
    QtPreviewBarWindow();

    PanelRect frame() const override { return panel_->hudFrame(); }
    void setFrame(const PanelRect& frame, double seconds) override {
        panel_->setHUDFrame(frame, seconds);
    }
    bool isOnScreen() const override { return panel_->isVisible(); }
    void orderFront() override { panel_->orderFrontWithoutActivating(); }
    void orderOut() override { panel_->hide(); }
    void setAlpha(double alpha) override { panel_->setHUDAlpha(alpha); }
    void animateAlpha(double alpha, double seconds) override {
        panel_->animateHUDAlpha(alpha, seconds);
    }
    void render(const std::optional<HUDHoverPreview>& preview) override {
        view_->setPreview(preview);
    }

    FloatingHUDPanel& panel() { return *panel_; }
    FrostedHUDContainerView& container() { return *container_; }
    HUDHoverPreviewView& view() { return *view_; }

private:
    std::unique_ptr<FloatingHUDPanel> panel_;
    FrostedHUDContainerView* container_;
    HUDHoverPreviewView* view_;
};

class QtHUDWindowSystem final : public HUDWindowSystem {
public:
    std::unique_ptr<HUDMainBarWindow> makeMainBar(HUDMainBarEvents& events) override;
    std::unique_ptr<HUDPreviewBarWindow> makePreviewBar() override;
    // Grabs the windows' contents at the screen's pixel ratio and writes them through a
    // temporary file that replaces `path` only when complete.
    bool writeSnapshot(HUDMainBarWindow& main, HUDPreviewBarWindow* preview,
                       const std::string& path) override;

    // The last windows made, for the snapshot and for tests; owned by the controller.
    QtMainBarWindow* mainBar() const { return main_; }
    QtPreviewBarWindow* previewBar() const { return preview_; }

private:
    QtMainBarWindow* main_ = nullptr;
    QtPreviewBarWindow* preview_ = nullptr;
};

}  // namespace wayrune
