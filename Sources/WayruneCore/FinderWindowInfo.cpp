#include "WayruneCore/FinderWindowInfo.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json FinderWindowInfo::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates).set("path", path).set("title", title).set("index", index).take();
}

FinderWindowInfo FinderWindowInfo::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "FinderWindowInfo", dates);
    return {r.required<std::string>("path"), r.required<std::string>("title"),
            r.required<std::int64_t>("index")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::FinderWindowInfo>::operator()(
    const wayrune::FinderWindowInfo& window) const noexcept {
    return wayrune::hashFields(window.path, window.title, window.index);
}
