#include <algorithm>
#include <string>
#include <unordered_set>

#include "PanelBridge/AXPanelBridge.hpp"

namespace wayrune {

namespace {

// The label a person would read on a top-level button of the dialog.
std::vector<std::string> buttonLabels(const AXScanResult& scan) {
    std::vector<std::string> labels;
    for (const auto& button : scan.buttons) {
        if (button.sheetDepth != 0)
            continue;
        auto label = GoToFolderSearch::label(button);
        if (!label.empty())
            labels.push_back(std::move(label));
    }
    return labels;
}

}  // namespace

std::vector<PanelProbeReport> AXPanelBridge::probePanels(const std::set<std::int32_t>& extraPIDs) {
    if (!running && workspace)
        workspace->seed(hostTracker);

    std::set<std::int32_t> candidates = extraPIDs;
    for (const auto& [pid, name] : hostTracker.servicePIDs)
        candidates.insert(pid);
    if (hostTracker.lastHostApp)
        candidates.insert(hostTracker.lastHostApp->pid);
    for (const auto& [key, panel] : stateMachine.panels)
        candidates.insert(panel.pid);

    std::unordered_set<AXNodeRef> seen;
    std::vector<DetectedPanel> reported;
    std::vector<PanelProbeReport> reports;
    for (const auto pid : serviceFirst(candidates)) {
        const auto windows = axDriver->windows(pid);
        if (!windows)
            continue;
        const auto service = hostTracker.servicePIDs.find(pid);
        const bool isService = service != hostTracker.servicePIDs.end();
        std::string processName;
        if (isService)
            processName = service->second;
        else if (const auto host = hostTracker.hostForPID(pid))
            processName = host->appName;
        else
            processName = "pid " + std::to_string(pid);

        for (const auto& detection : detectPanels(pid, *windows, seen)) {
            const auto& panel = detection.panel;
            if (!seen.insert(panel.key).second)
                continue;
            // The other view of a dialog already reported is left out, not merged.
            if (std::any_of(reported.begin(), reported.end(),
                            [&](const auto& earlier) { return isMirror(earlier, panel); })) {
                continue;
            }
            reported.push_back(panel);

            const auto& scan = detection.scan;
            const auto& c = detection.classification;
            PanelProbeReport report;
            report.pid = pid;
            report.processName = processName;
            report.isPanelService = isService;
            report.role = scan.rootAttributes.role;
            report.subrole = scan.rootAttributes.subrole;
            report.title = scan.rootAttributes.title;
            report.action = c.action;
            report.isFilePanel = c.isFilePanel;
            report.isSheet = panel.isSheet;
            report.frame = panel.frame;
            report.currentDirectory = panel.directory;
            report.filename = panel.filename;
            report.pathPopUpValue = c.pathPopUpValue;
            report.buttons = buttonLabels(scan);
            report.saveScore = c.saveScore;
            report.openScore = c.openScore;
            report.reasons = c.reasons;
            report.nodesVisited = scan.nodesVisited;
            report.prunedSubtrees = scan.prunedSubtrees;
            report.truncated = scan.truncated;
            report.scanMilliseconds = PanelProbeReport::milliseconds(scan.elapsed);
            reports.push_back(std::move(report));
        }
    }
    return reports;
}

}  // namespace wayrune
