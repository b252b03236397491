#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// The application that owns a dialog.
struct HostAppInfo {
    std::string bundleID;  // may be empty when the system reports none
    std::string appName;
    std::int32_t pid = 0;

    bool operator==(const HostAppInfo&) const = default;

    // JSON keys "bundleID", "appName", "pid", all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static HostAppInfo fromJSON(const nlohmann::json& j,
                                JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::HostAppInfo> {
    std::size_t operator()(const wayrune::HostAppInfo& app) const noexcept;
};
