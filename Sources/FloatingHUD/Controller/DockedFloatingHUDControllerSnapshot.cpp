#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/PlatformWords.hpp"

namespace wayrune {

bool DockedFloatingHUDController::captureSnapshot(
    const std::string& path, const std::optional<std::string>& simulatedHoverPath) {
    if (!panel_) {
        return false;
    }
    if (!simulatedHoverPath) {
        viewModel_.clearHoverImmediately();
        const auto frame = panel_->frame();
        if (!(frame.width > 0 && frame.height > 0)) {
            return false;
        }
        return platform_.windows.writeSnapshot(*panel_, nullptr, path);
    }
    const auto before = panel_->frame();
    // Shows the preview bar as a hovered chip would, and leaves it so until the pointer
    // moves or the bar is shown or hidden again.
    viewModel_.enterHover(
        "qa-hover",
        {"folder.fill", PathUtilities::abbreviatingHome(*simulatedHoverPath, platform_.probe),
         L10n("Click to jump · ", "点击跳转 · ") + PlatformWords::shortcut(1), false});
    if (!(panel_->frame() == before)) {
        return false;
    }
    if (!previewPanel_ || !previewPanel_->isOnScreen()) {
        return false;
    }
    const auto main = panel_->frame();
    const auto preview = previewPanel_->frame();
    if (!(main.width > 0 && main.height > 0 && preview.width > 0 && preview.height > 0)) {
        return false;
    }
    return platform_.windows.writeSnapshot(*panel_, previewPanel_.get(), path);
}

}  // namespace wayrune
