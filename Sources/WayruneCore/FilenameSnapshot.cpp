#include "WayruneCore/FilenameSnapshot.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json FilenameSnapshot::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("value", value)
        .set("selectionLocation", selectionLocation)
        .set("selectionLength", selectionLength)
        .setDate("capturedAt", capturedAt)
        .set("userIsTyping", userIsTyping)
        .take();
}

FilenameSnapshot FilenameSnapshot::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "FilenameSnapshot", dates);
    return {r.required<std::string>("value"), r.required<std::int64_t>("selectionLocation"),
            r.required<std::int64_t>("selectionLength"), r.date("capturedAt"),
            r.required<bool>("userIsTyping")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::FilenameSnapshot>::operator()(
    const wayrune::FilenameSnapshot& s) const noexcept {
    return wayrune::hashFields(s.value, s.selectionLocation, s.selectionLength, s.capturedAt,
                               s.userIsTyping);
}
