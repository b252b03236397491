// Taking a closing dialog out of the bookkeeping, and handing the bar to another dialog.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"

namespace wayrune {

std::optional<WayruneCoordinator::ActivePanelSession> WayruneCoordinator::detachPanel(
    const Uuid& panelID, bool cancelTask) {
    if (cancelTask) {
        if (auto task = panelHandlingTasks_.erase(panelID)) {
            task->cancel.cancel();
        }
    }
    std::optional<ActivePanelSession> removed = sessions_.erase(panelID);
    if (focusedPanelID_ != panelID) {
        return removed;
    }
    focusedPanelID_.reset();
    dependencies_.floatingHUD->hide();
    const auto frontmost = dependencies_.frontmostPID ? dependencies_.frontmostPID() : std::nullopt;
    if (!frontmost) {
        return removed;
    }
    for (const auto& [id, session] : sessions_) {
        if (session.panelInfo.host.pid == *frontmost ||
            (session.panelInfo.servicePID && *session.panelInfo.servicePID == *frontmost)) {
            focusedPanelID_ = session.panelInfo.id;
            const ActivePanelSession next = session;
            restoreHUDIfAllowed(next);
            break;
        }
    }
    return removed;
}

}  // namespace wayrune
