#include "PanelBridge/Detection/PanelProbeReport.hpp"

#include <cmath>

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

double PanelProbeReport::milliseconds(double seconds) {
    return std::round(seconds * 1000.0 * 100.0) / 100.0;
}

nlohmann::json PanelProbeReport::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("pid", pid)
        .set("processName", processName)
        .set("isPanelService", isPanelService)
        .set("role", role)
        .set("subrole", subrole)
        .set("title", title)
        .set("action", action)
        .set("isFilePanel", isFilePanel)
        .set("isSheet", isSheet)
        .set("frame", frame)
        .set("currentDirectory", currentDirectory)
        .set("filename", filename)
        .set("pathPopUpValue", pathPopUpValue)
        .set("buttons", buttons)
        .set("saveScore", saveScore)
        .set("openScore", openScore)
        .set("reasons", reasons)
        .set("nodesVisited", nodesVisited)
        .set("prunedSubtrees", prunedSubtrees)
        .set("truncated", truncated)
        .set("scanMilliseconds", scanMilliseconds)
        .take();
}

PanelProbeReport PanelProbeReport::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "PanelProbeReport", dates);
    PanelProbeReport report;
    report.pid = r.required<std::int32_t>("pid");
    report.processName = r.required<std::string>("processName");
    report.isPanelService = r.required<bool>("isPanelService");
    report.role = r.required<std::string>("role");
    report.subrole = r.required<std::string>("subrole");
    report.title = r.required<std::string>("title");
    report.action = r.required<PanelActionType>("action");
    report.isFilePanel = r.required<bool>("isFilePanel");
    report.isSheet = r.required<bool>("isSheet");
    report.frame = r.required<PanelRect>("frame");
    report.currentDirectory = r.optional<std::string>("currentDirectory");
    report.filename = r.optional<std::string>("filename");
    report.pathPopUpValue = r.optional<std::string>("pathPopUpValue");
    report.buttons = r.required<std::vector<std::string>>("buttons");
    report.saveScore = r.required<std::int64_t>("saveScore");
    report.openScore = r.required<std::int64_t>("openScore");
    report.reasons = r.required<std::vector<std::string>>("reasons");
    report.nodesVisited = r.required<std::int64_t>("nodesVisited");
    report.prunedSubtrees = r.required<std::int64_t>("prunedSubtrees");
    report.truncated = r.required<bool>("truncated");
    report.scanMilliseconds = r.required<double>("scanMilliseconds");
    return report;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::PanelProbeReport>::operator()(
    const wayrune::PanelProbeReport& r) const noexcept {
    return wayrune::hashFields(r.pid, r.processName, r.isPanelService, r.role, r.subrole, r.title,
                               r.action, r.isFilePanel, r.isSheet, r.frame, r.currentDirectory,
                               r.filename, r.pathPopUpValue, r.buttons, r.saveScore, r.openScore,
                               r.reasons, r.nodesVisited, r.prunedSubtrees, r.truncated,
                               r.scanMilliseconds);
}
