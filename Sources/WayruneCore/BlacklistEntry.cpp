#include "WayruneCore/BlacklistEntry.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json BlacklistEntry::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("id", id)
        .set("kind", kind)
        .set("value", value)
        .set("scope", scope)
        .setDate("createdAt", createdAt)
        .take();
}

BlacklistEntry BlacklistEntry::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "BlacklistEntry", dates);
    return {r.required<Uuid>("id"), r.required<Kind>("kind"), r.required<std::string>("value"),
            r.required<std::string>("scope"), r.date("createdAt")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::BlacklistEntry>::operator()(
    const wayrune::BlacklistEntry& e) const noexcept {
    return wayrune::hashFields(e.id, e.kind, e.value, e.scope, e.createdAt);
}
