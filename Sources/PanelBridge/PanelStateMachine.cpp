#include "PanelBridge/PanelStateMachine.hpp"

#include <algorithm>
#include <cmath>

namespace wayrune {

namespace {

// A window being taken down: GTK reads it at (-1, -1) sized -1 x -1.
bool isTakenDown(const PanelRect& frame) {
    return frame.width <= 0 || frame.height <= 0;
}

void sortByAppearance(std::vector<TrackedPanel>& panels) {
    std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) {
        return a.info.appearedAt < b.info.appearedAt;
    });
}

}  // namespace

PanelStateMachine::PanelStateMachine(double tolerance, std::shared_ptr<UuidGenerator> ids)
    : frameTolerance(tolerance),
      ids_(ids ? std::move(ids) : std::make_shared<SystemUuidGenerator>()) {}

bool PanelStateMachine::frameMoved(const PanelRect& a, const PanelRect& b) const {
    const auto beyond = [&](double x, double y) {
        const double d = std::fabs(x - y);
        return std::isnan(d) || d > frameTolerance;
    };
    return beyond(a.x, b.x) || beyond(a.y, b.y) || beyond(a.width, b.width) ||
           beyond(a.height, b.height);
}

PanelStateMachine::ApplyResult PanelStateMachine::apply(const std::vector<DetectedPanel>& detected,
                                                        const std::set<std::int32_t>& scannedPIDs,
                                                        double now) {
    ApplyResult result;
    std::unordered_set<AXNodeRef> seen;
    for (const auto& found : detected) {
        if (!seen.insert(found.key).second)
            continue;
        const auto existing = panels.find(found.key);
        if (existing != panels.end()) {
            TrackedPanel& panel = existing->second;
            if (panel.info.action == PanelActionType::unknown &&
                found.action != PanelActionType::unknown) {
                panel.info.action = found.action;
            }
            // A window being taken down has not moved.
            if (!isTakenDown(found.frame) && frameMoved(panel.info.frame, found.frame)) {
                panel.info.frame = found.frame;
                result.events.push_back(PanelEvent::frameChanged(panel.info.id, found.frame));
            }
            if (found.directory != panel.knownDirectory) {
                panel.knownDirectory = found.directory;
                panel.info.currentDirectory = found.directory;
                result.events.push_back(
                    PanelEvent::directoryChanged(panel.info.id, found.directory.value_or("")));
            }
            // GTK empties the name field and takes its buttons' frames away while it takes
            // a dialog down, before the window leaves the list: what a pass reads in that
            // moment must not replace the name and the buttons the user saw when they
            // clicked. An emptied field keeps the last name: a dialog cannot save without
            // one, and a dialog dismissed otherwise is told by its click or key.
            if (found.filename && !found.filename->empty())
                panel.lastFilename = found.filename;
            if (found.filenameNode)
                panel.filenameNode = found.filenameNode;
            panel.lastSelectedItemCount = found.selectedItemCount;
            panel.lastConfirmButtonEnabled = found.confirmButtonEnabled;
            if (found.confirmFrame && !found.confirmFrame->isEmpty())
                panel.confirmFrame = found.confirmFrame;
            if (found.cancelFrame && !found.cancelFrame->isEmpty())
                panel.cancelFrame = found.cancelFrame;
            if (!found.fileListFrames.empty())
                panel.fileListFrames = found.fileListFrames;
            if (found.mirrorKey)
                panel.mirrorKey = found.mirrorKey;
            panel.lastSeenAt = now;
            continue;
        }

        ActivePanelInfo info;
        info.id = ids_->next();
        info.action = found.action;
        info.host = found.host;
        info.servicePID = found.servicePID;
        info.frame = found.frame;
        info.isSheet = found.isSheet;
        info.currentDirectory = found.directory;
        if (found.action == PanelActionType::save)
            info.initialFilename = found.filename;
        info.appearedAt = now;

        TrackedPanel panel;
        panel.info = info;
        panel.key = found.key;
        panel.pid = found.pid;
        panel.filenameNode = found.filenameNode;
        panel.lastFilename = found.filename;
        panel.lastSelectedItemCount = found.selectedItemCount;
        panel.lastConfirmButtonEnabled = found.confirmButtonEnabled;
        panel.confirmFrame = found.confirmFrame;
        panel.cancelFrame = found.cancelFrame;
        panel.fileListFrames = found.fileListFrames;
        panel.knownDirectory = found.directory;
        panel.mirrorKey = found.mirrorKey;
        panel.lastSeenAt = now;
        panels.emplace(found.key, std::move(panel));
        result.events.push_back(PanelEvent::appeared(std::move(info)));
    }

    for (auto it = panels.begin(); it != panels.end();) {
        if (!seen.contains(it->first) && scannedPIDs.contains(it->second.pid)) {
            result.vanished.push_back(std::move(it->second));
            it = panels.erase(it);
        } else {
            ++it;
        }
    }
    sortByAppearance(result.vanished);
    return result;
}

std::optional<TrackedPanel> PanelStateMachine::rebindMirror(
    const DetectedPanel& detected, const std::unordered_set<AXNodeRef>& visible) {
    if (panels.contains(detected.key))
        return std::nullopt;
    // Oldest first, so the choice among several candidates does not depend on hashing.
    for (const auto& candidate : activePanels()) {
        if (candidate.mirrorKey != detected.key)
            continue;
        if (candidate.info.host.pid != detected.host.pid)
            continue;
        if (candidate.info.action != detected.action)
            continue;
        if (visible.contains(candidate.key))
            continue;

        TrackedPanel moved = candidate;
        panels.erase(candidate.key);
        moved.key = detected.key;
        moved.pid = detected.pid;
        moved.info.servicePID = detected.servicePID;
        moved.mirrorKey = candidate.key;
        moved.filenameNode = detected.filenameNode;
        panels.emplace(detected.key, std::move(moved));
        return candidate;
    }
    return std::nullopt;
}

TrackedPanel* PanelStateMachine::find(const Uuid& id) {
    for (auto& [key, panel] : panels) {
        if (panel.info.id == id)
            return &panel;
    }
    return nullptr;
}

std::optional<PanelEvent> PanelStateMachine::noteDirectory(const std::string& directory,
                                                           const Uuid& panelID) {
    TrackedPanel* panel = find(panelID);
    if (!panel || panel->knownDirectory == directory)
        return std::nullopt;
    panel->knownDirectory = directory;
    panel->info.currentDirectory = directory;
    return PanelEvent::directoryChanged(panelID, directory);
}

std::vector<TrackedPanel> PanelStateMachine::remove(std::int32_t pid) {
    std::vector<TrackedPanel> removed;
    for (auto it = panels.begin(); it != panels.end();) {
        if (it->second.pid == pid) {
            removed.push_back(std::move(it->second));
            it = panels.erase(it);
        } else {
            ++it;
        }
    }
    sortByAppearance(removed);
    return removed;
}

std::optional<TrackedPanel> PanelStateMachine::panel(const Uuid& id) const {
    for (const auto& [key, panel] : panels) {
        if (panel.info.id == id)
            return panel;
    }
    return std::nullopt;
}

std::vector<TrackedPanel> PanelStateMachine::activePanels() const {
    std::vector<TrackedPanel> all;
    all.reserve(panels.size());
    for (const auto& [key, panel] : panels)
        all.push_back(panel);
    sortByAppearance(all);
    return all;
}

}  // namespace wayrune
