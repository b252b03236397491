#include "WayruneCore/PanelRect.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json PanelRect::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("x", x)
        .set("y", y)
        .set("width", width)
        .set("height", height)
        .take();
}

PanelRect PanelRect::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "PanelRect", dates);
    return {r.required<double>("x"), r.required<double>("y"), r.required<double>("width"),
            r.required<double>("height")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::PanelRect>::operator()(
    const wayrune::PanelRect& rect) const noexcept {
    // Adding +0 turns -0 into +0, so that the equal values 0 and -0 hash alike.
    return wayrune::hashFields(rect.x + 0.0, rect.y + 0.0, rect.width + 0.0, rect.height + 0.0);
}
