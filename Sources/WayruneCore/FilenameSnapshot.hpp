#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// The content and selection of a Save dialog's file-name field, taken before a jump so
// that it can be put back. The selection is in UTF-16 code units, as Accessibility
// reports and takes it.
struct FilenameSnapshot {
    std::string value;
    std::int64_t selectionLocation = 0;
    std::int64_t selectionLength = 0;
    double capturedAt = 0;
    bool userIsTyping = false;

    bool operator==(const FilenameSnapshot&) const = default;

    // JSON keys are the field names, all required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static FilenameSnapshot fromJSON(const nlohmann::json& j,
                                     JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::FilenameSnapshot> {
    std::size_t operator()(const wayrune::FilenameSnapshot& snapshot) const noexcept;
};
