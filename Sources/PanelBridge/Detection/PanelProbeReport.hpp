#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/PanelRect.hpp"

namespace wayrune {

// What the diagnostic probe saw of one detected dialog: the process, the scanned root,
// the classification's scores and reasons, and the scan's statistics.
struct PanelProbeReport {
    std::int32_t pid = 0;
    std::string processName;
    bool isPanelService = false;
    std::string role;
    std::string subrole;
    std::string title;
    PanelActionType action = PanelActionType::unknown;
    bool isFilePanel = false;
    bool isSheet = false;
    PanelRect frame;
    std::optional<std::string> currentDirectory;
    std::optional<std::string> filename;
    std::optional<std::string> pathPopUpValue;
    std::vector<std::string> buttons;
    std::int64_t saveScore = 0;
    std::int64_t openScore = 0;
    std::vector<std::string> reasons;
    std::int64_t nodesVisited = 0;
    std::int64_t prunedSubtrees = 0;
    bool truncated = false;
    double scanMilliseconds = 0;

    bool operator==(const PanelProbeReport&) const = default;

    // A scan's duration in seconds as the report shows it: milliseconds rounded to two
    // decimals, halves away from zero.
    static double milliseconds(double seconds);

    // One key per field, named as the field; the three optional texts only when present.
    // Decoding requires every other key and throws `WayruneError` (invalidInput) naming
    // the failing key.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static PanelProbeReport fromJSON(const nlohmann::json& j,
                                     JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::PanelProbeReport> {
    std::size_t operator()(const wayrune::PanelProbeReport& report) const noexcept;
};
