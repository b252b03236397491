#include "WayruneCore/HostAppInfo.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json HostAppInfo::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("bundleID", bundleID)
        .set("appName", appName)
        .set("pid", pid)
        .take();
}

HostAppInfo HostAppInfo::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "HostAppInfo", dates);
    return {r.required<std::string>("bundleID"), r.required<std::string>("appName"),
            r.required<std::int32_t>("pid")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::HostAppInfo>::operator()(
    const wayrune::HostAppInfo& app) const noexcept {
    return wayrune::hashFields(app.bundleID, app.appName, app.pid);
}
