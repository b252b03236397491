#pragma once

#include <functional>

#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// A dialog's frame in screen points. The dialog bridge fills it in global screen
// coordinates with the origin at the bottom-left corner of the main display and y growing
// upward; the record itself converts nothing (a negative width stays negative).
struct PanelRect {
    double x = 0;
    double y = 0;  // bottom edge
    double width = 0;
    double height = 0;

    static constexpr PanelRect zero() { return {}; }

    // IEEE comparison of the four numbers, so -0 equals 0 (and hashes alike).
    bool operator==(const PanelRect&) const = default;

    // JSON keys "x", "y", "width", "height", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static PanelRect fromJSON(const nlohmann::json& j,
                              JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::PanelRect> {
    std::size_t operator()(const wayrune::PanelRect& rect) const noexcept;
};
