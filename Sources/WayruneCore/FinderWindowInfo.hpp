#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// One open Finder window, offered as a folder. Identified by its path: two windows that
// show one folder are one entry in identified lists.
struct FinderWindowInfo {
    std::string path;
    std::string title;
    std::int64_t index = 0;  // position in Finder's window order

    const std::string& id() const { return path; }

    bool operator==(const FinderWindowInfo&) const = default;

    // JSON keys "path", "title", "index", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static FinderWindowInfo fromJSON(const nlohmann::json& j,
                                     JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::FinderWindowInfo> {
    std::size_t operator()(const wayrune::FinderWindowInfo& window) const noexcept;
};
