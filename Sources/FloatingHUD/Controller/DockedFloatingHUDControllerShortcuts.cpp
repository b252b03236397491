#include "FloatingHUD/Controller/DockedFloatingHUDController.hpp"
#include "FloatingHUD/Controller/HUDShortcuts.hpp"

namespace wayrune {

void DockedFloatingHUDController::installShortcutMonitorsIfNeeded() {
    if (!monitorBox_.empty()) {
        return;
    }
    const std::weak_ptr weak(lifeline_);
    // A press meant for another application reaches us as a notice; the jump runs from
    // the main loop.
    monitorBox_.add(platform_.keys.addGlobalKeyDownMonitor([this, weak](const HUDKeyEvent& event) {
        const auto index = shortcutIndex(event);
        if (!index) {
            return;
        }
        loop_.post([weak, index = *index] {
            if (const auto self = weak.lock()) {
                (*self)->triggerRecentShortcut(index);
            }
        });
    }));
    // A press in one of our own windows is consumed when it jumped.
    monitorBox_.add(platform_.keys.addLocalKeyDownMonitor([weak](const HUDKeyEvent& event) {
        const auto index = shortcutIndex(event);
        if (!index) {
            return false;
        }
        const auto self = weak.lock();
        return self && (*self)->triggerRecentShortcut(*index);
    }));
}

void DockedFloatingHUDController::removeShortcutMonitors() {
    monitorBox_.removeAll();
}

bool DockedFloatingHUDController::triggerRecentShortcut(int index) {
    if (!isVisible_ || !viewModel_.state()) {
        return false;
    }
    const auto& state = *viewModel_.state();
    const auto count = std::min<std::size_t>(state.recentFolders.size(), 3);
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        return false;
    }
    const auto& folder = state.recentFolders[static_cast<std::size_t>(index)];
    if (!folder.isAvailable) {
        return false;
    }
    clicked(HUDAction::jump(state.panelID, folder.path, folder.source));
    return true;
}

}  // namespace wayrune
