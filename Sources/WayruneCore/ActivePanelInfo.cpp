#include "WayruneCore/ActivePanelInfo.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

const std::unordered_set<std::string>& SystemFilePanel::identifiers() {
    static const std::unordered_set<std::string> set{"open-panel", "save-panel", "nsopenpanel",
                                                     "nssavepanel"};
    return set;
}

bool SystemFilePanel::isSystemPanelIdentifier(std::string_view identifier) {
    // ASCII lower-casing suffices: no other character lower-cases into these letters.
    std::string lowered(identifier);
    for (auto& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return identifiers().contains(lowered);
}

nlohmann::json ActivePanelInfo::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("id", id)
        .set("action", action)
        .set("host", host)
        .set("servicePID", servicePID)
        .set("frame", frame)
        .set("isSheet", isSheet)
        .set("currentDirectory", currentDirectory)
        .set("initialFilename", initialFilename)
        .setDate("appearedAt", appearedAt)
        .take();
}

ActivePanelInfo ActivePanelInfo::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "ActivePanelInfo", dates);
    return {r.required<Uuid>("id"),
            r.required<PanelActionType>("action"),
            r.required<HostAppInfo>("host"),
            r.optional<std::int32_t>("servicePID"),
            r.required<PanelRect>("frame"),
            r.required<bool>("isSheet"),
            r.optional<std::string>("currentDirectory"),
            r.optional<std::string>("initialFilename"),
            r.date("appearedAt")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::ActivePanelInfo>::operator()(
    const wayrune::ActivePanelInfo& p) const noexcept {
    return wayrune::hashFields(p.id, p.action, p.host, p.servicePID, p.frame, p.isSheet,
                               p.currentDirectory, p.initialFilename, p.appearedAt);
}
