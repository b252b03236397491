#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "PanelBridge/AXPanelBridge.hpp"
#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "WayruneCore/ActivePanelInfo.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

constexpr std::size_t maxKnownDirectories = 32;
// Frames of two views of one dialog differ by at most this much on each edge and size.
constexpr double mirrorFrameSlack = 3.0;
// A pass after new window content that found nothing looks once more after this delay.
constexpr double windowContentFollowUp = 0.15;
// How long new window content is awaited from a process that cannot list its windows: a
// browser building its dialog may not answer for a while, and without the follow-ups the
// dialog would wait for the idle poll.
constexpr double windowContentPatience = 5.0;

constexpr std::array<std::string_view, 3> dialogSubroles{"AXDialog", "AXSystemDialog",
                                                         "AXFloatingWindow"};

bool hasButtons(const DetectedPanel& panel) {
    return panel.confirmFrame && !panel.confirmFrame->isEmpty() && panel.cancelFrame &&
           !panel.cancelFrame->isEmpty();
}

// Which of two views of one dialog stays: the one the state machine already follows.
DetectedPanel merged(const DetectedPanel& earlier, const DetectedPanel& later,
                     const PanelStateMachine& machine) {
    const bool laterTracked =
        machine.panels.contains(later.key) && !machine.panels.contains(earlier.key);
    DetectedPanel primary = laterTracked ? later : earlier;
    const DetectedPanel& secondary = laterTracked ? earlier : later;
    if (!primary.directory)
        primary.directory = secondary.directory;
    primary.selectedItemCount = std::max(primary.selectedItemCount, secondary.selectedItemCount);
    if (primary.fileListFrames.empty())
        primary.fileListFrames = secondary.fileListFrames;
    primary.mirrorKey = secondary.key;
    return primary;
}

}  // namespace

bool AXPanelBridge::isMirror(const DetectedPanel& e, const DetectedPanel& n) {
    if (e.mirrorKey)
        return false;
    if (e.servicePID.has_value() == n.servicePID.has_value())
        return false;
    if (e.host.pid != n.host.pid || e.action != n.action)
        return false;
    if (!(e.frame.width > 0) || !(e.frame.height > 0))
        return false;
    if (e.filename && n.filename && *e.filename != *n.filename)
        return false;
    const auto close = [](double a, double b) { return std::fabs(a - b) <= mirrorFrameSlack; };
    if (close(e.frame.x, n.frame.x) && close(e.frame.y, n.frame.y) &&
        close(e.frame.width, n.frame.width) && close(e.frame.height, n.frame.height)) {
        return true;
    }
    return hasButtons(e) && hasButtons(n) && n.confirmFrame == e.confirmFrame &&
           n.cancelFrame == e.cancelFrame;
}

std::vector<std::int32_t> AXPanelBridge::serviceFirst(const std::set<std::int32_t>& pids) const {
    std::vector<std::int32_t> services;
    std::vector<std::int32_t> others;
    for (const auto pid : pids)  // a std::set iterates in ascending order
        (isServicePID(pid) ? services : others).push_back(pid);
    services.insert(services.end(), others.begin(), others.end());
    return services;
}

void AXPanelBridge::awaitWindowContent() {
    awaitingWindowContent = true;
    windowContentUntil = clock.now() + windowContentPatience;
}

void AXPanelBridge::rescanNow() {
    if (!running || !jumps.empty())
        return;
    const auto run = runs;

    std::set<std::int32_t> scanned;
    std::unordered_set<AXNodeRef> seen;
    std::vector<DetectedPanel> found;
    bool unanswered = false;
    const auto candidates = desiredPIDs();
    for (const auto pid : serviceFirst(candidates)) {
        const auto windows = axDriver->windows(pid);
        // A process that is gone is not scanned, so its dialogs do not vanish here; the
        // termination reports them. Nor is one whose window list cannot be read right now.
        if (!windows || (windows->empty() && !axDriver->processExists(pid))) {
            unanswered = unanswered || !windows;
            continue;
        }
        auto detections = detectPanels(pid, *windows, seen);
        if (!detections.empty() && windowsChangedMeanwhile(pid, *windows)) {
            // A dialog that closed while it was read left a half-dismantled state behind
            // (GTK hides its buttons and may empty its name field on the way out): the
            // next pass, on the windows as they are now, decides what went.
            scheduleRescan();
            continue;
        }
        scanned.insert(pid);
        for (auto& detection : detections) {
            auto& panel = detection.panel;
            if (!seen.insert(panel.key).second)
                continue;
            const auto mirror = std::find_if(found.begin(), found.end(),
                                             [&](const auto& e) { return isMirror(e, panel); });
            if (mirror != found.end())
                *mirror = merged(*mirror, panel, stateMachine);
            else
                found.push_back(std::move(panel));
        }
    }

    if (awaitingWindowContent) {
        awaitingWindowContent = found.empty() && unanswered && clock.now() < windowContentUntil;
        if (found.empty())
            scheduleRescan(windowContentFollowUp);
    }

    for (const auto& panel : found) {
        if (const auto moved = stateMachine.rebindMirror(panel, seen)) {
            unobserveElement(moved->key, moved->pid);
            unobserveElement(moved->filenameNode, moved->pid);
            observeElement(panel.key, panel.pid);
            observeElement(panel.filenameNode, panel.pid);
        }
        const auto tracked = stateMachine.panels.find(panel.key);
        if (tracked != stateMachine.panels.end() && panel.filenameNode &&
            panel.filenameNode != tracked->second.filenameNode) {
            observeElement(panel.filenameNode, panel.pid);
            unobserveElement(tracked->second.filenameNode, panel.pid);
        }
    }

    // Local lists: the handler may start a pass of its own or stop the bridge while it
    // runs. Once it has stopped the bridge (even to start it again), this pass is over.
    const auto result = stateMachine.apply(found, scanned, clock.now());
    if (!result.events.empty()) {
        refreshObservations();
        for (const auto& event : result.events) {
            if (const auto* appeared = event.get<PanelEvent::Appeared>()) {
                if (const auto panel = stateMachine.panel(appeared->panel.id)) {
                    observeElement(panel->key, panel->pid);
                    observeElement(panel->filenameNode, panel->pid);
                }
            }
            emit(event);
            if (runs != run)
                return;
        }
    } else if (!result.vanished.empty()) {
        refreshObservations();
    } else if (std::any_of(candidates.begin(), candidates.end(),
                           [&](auto pid) { return !observed.contains(pid); })) {
        // Observations that failed are retried at every pass.
        refreshObservations();
    }

    for (const auto& panel : result.vanished) {
        unobserveElement(panel.key, panel.pid);
        unobserveElement(panel.filenameNode, panel.pid);
        resolveDismissal(panel);
        if (runs != run)
            return;
    }
    updatePollTimer();
}

bool AXPanelBridge::windowsChangedMeanwhile(std::int32_t pid,
                                            const std::vector<AXNodeRef>& before) {
    const auto now = axDriver->windows(pid);
    if (!now)
        return true;
    return std::any_of(before.begin(), before.end(), [&](const AXNodeRef& window) {
        return std::find(now->begin(), now->end(), window) == now->end();
    });
}

std::vector<AXPanelBridge::Detection> AXPanelBridge::detectPanels(
    std::int32_t pid, const std::vector<AXNodeRef>& windows,
    const std::unordered_set<AXNodeRef>& excluding) {
    const bool isService = isServicePID(pid);
    std::vector<Detection> detections;
    for (const auto& window : windows) {
        if (excluding.contains(window))
            continue;
        const auto attributes = axDriver->attributes(window);
        if (isService) {
            if (auto detection = detect(window, attributes, pid, true))
                detections.push_back(std::move(*detection));
            continue;
        }
        const bool candidate =
            attributes.role == "AXSheet" ||
            SystemFilePanel::isSystemPanelIdentifier(attributes.identifier) ||
            std::find(dialogSubroles.begin(), dialogSubroles.end(), attributes.subrole) !=
                dialogSubroles.end() ||
            PanelLexicon::titleMatches(attributes.title, PanelLexicon::saveTitles) ||
            PanelLexicon::titleMatches(attributes.title, PanelLexicon::openTitles);
        if (candidate) {
            if (auto detection = detect(window, attributes, pid, false)) {
                detections.push_back(std::move(*detection));
                continue;
            }
        }
        // An ordinary document window may carry a Save sheet.
        auto sheets = axDriver->elements(window, "AXSheets");
        for (const auto& child : axDriver->elements(window, "AXChildren")) {
            if (excluding.contains(child) ||
                std::find(sheets.begin(), sheets.end(), child) != sheets.end()) {
                continue;
            }
            if (axDriver->attributes(child).role == "AXSheet")
                sheets.push_back(child);
        }
        for (const auto& sheet : sheets) {
            if (excluding.contains(sheet))
                continue;
            if (auto detection = detect(sheet, axDriver->attributes(sheet), pid, false))
                detections.push_back(std::move(*detection));
        }
    }
    return detections;
}

std::optional<AXPanelBridge::Detection> AXPanelBridge::detect(
    const AXNodeRef& root, const AXNodeAttributes& rootAttributes, std::int32_t pid,
    bool isService) {
    Detection detection;
    detection.scan = scanner.scan(root, *axDriver, rootAttributes);
    detection.classification = PanelClassifier::classify(detection.scan, isService);
    const auto& scan = detection.scan;
    const auto& c = detection.classification;
    if (!c.isFilePanel)
        return std::nullopt;

    const auto trackedEntry = stateMachine.panels.find(root);
    const TrackedPanel* tracked =
        trackedEntry == stateMachine.panels.end() ? nullptr : &trackedEntry->second;
    std::optional<HostAppInfo> host;
    if (isService)
        host = tracked ? std::optional(tracked->info.host) : hostTracker.hostForServicePID(pid);
    else
        host = hostTracker.hostForPID(pid);
    if (!host)
        return std::nullopt;

    auto hints = knownDirectories;
    if (scan.documentURLs.empty() && c.itemURLs.empty() && c.directoryURLs.empty() &&
        c.pathPopUpValue) {
        // Other applications' preferences are read only when nothing better is shown.
        const auto recent = axDriver->recentNavDirectories(host->bundleID);
        hints.insert(hints.end(), recent.begin(), recent.end());
    }
    const auto& files = axDriver->fileSystem();
    const auto directory = resolver.resolve(
        scan.documentURLs, c.itemURLs, c.directoryURLs, c.pathPopUpValue,
        tracked ? tracked->knownDirectory : std::nullopt, hints, files.homeDirectory(),
        [&files](const std::string& path) { return files.isDirectory(path); });
    recordKnownDirectory(directory);

    DetectedPanel& p = detection.panel;
    p.key = root;
    p.pid = pid;
    if (isService)
        p.servicePID = pid;
    p.host = *host;
    p.action = c.action;
    p.isSheet = rootAttributes.role == "AXSheet" || rootAttributes.subrole == "AXSheet";
    if (rootAttributes.frame) {
        // Accessibility space has its origin top-left; reported frames bottom-left.
        const auto& f = *rootAttributes.frame;
        const double height = axDriver->mainDisplayHeight().value_or(0);
        p.frame = PanelRect{f.x, height - f.y - f.height, f.width, f.height};
    }
    p.directory = directory;
    if (c.filenameField) {
        p.filename = c.filenameField->attributes.value;
        p.filenameNode = c.filenameField->node;
    }
    p.selectedItemCount = c.selectedItemCount;
    p.confirmButtonEnabled = c.confirmButtonEnabled;
    if (c.confirmButton)
        p.confirmFrame = c.confirmButton->attributes.frame;
    if (c.cancelButton)
        p.cancelFrame = c.cancelButton->attributes.frame;
    p.fileListFrames = c.fileListFrames;
    return detection;
}

std::optional<AXPanelBridge::Detection> AXPanelBridge::redetect(const TrackedPanel& panel) {
    const auto attributes = axDriver->attributes(panel.key);
    if (attributes.role.empty())
        return std::nullopt;
    return detect(panel.key, attributes, panel.pid, panel.info.servicePID.has_value());
}

void AXPanelBridge::recordKnownDirectory(const std::optional<std::string>& path) {
    if (!path)
        return;
    auto normalized = PathUtilities::normalizeDirectory(*path);
    if (normalized.empty())
        return;
    std::erase(knownDirectories, normalized);
    knownDirectories.insert(knownDirectories.begin(), std::move(normalized));
    if (knownDirectories.size() > maxKnownDirectories)
        knownDirectories.resize(maxKnownDirectories);
}

}  // namespace wayrune
