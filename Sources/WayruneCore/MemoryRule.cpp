#include "WayruneCore/MemoryRule.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json MemoryRule::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("id", id)
        .set("contextKey", contextKey)
        .set("action", action)
        .set("folderPath", folderPath)
        .set("isPinned", isPinned)
        .set("hitCount", hitCount)
        .setDate("createdAt", createdAt)
        .setDate("lastUsedAt", lastUsedAt)
        .set("note", note)
        .take();
}

MemoryRule MemoryRule::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "MemoryRule", dates);
    return {r.required<Uuid>("id"),
            r.required<ContextKey>("contextKey"),
            r.required<PanelActionType>("action"),
            r.required<std::string>("folderPath"),
            r.required<bool>("isPinned"),
            r.required<std::int64_t>("hitCount"),
            r.date("createdAt"),
            r.date("lastUsedAt"),
            r.optional<std::string>("note")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::MemoryRule>::operator()(
    const wayrune::MemoryRule& r) const noexcept {
    return wayrune::hashFields(r.id, r.contextKey, r.action, r.folderPath, r.isPinned, r.hitCount,
                               r.createdAt, r.lastUsedAt, r.note);
}
