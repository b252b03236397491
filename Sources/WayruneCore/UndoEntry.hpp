#pragma once

#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/FilenameSnapshot.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One jump that can be taken back.
struct UndoEntry {
    Uuid panelID;
    std::optional<std::string> previousDirectory;  // the folder before the jump, when known
    std::string jumpedTo;
    std::optional<FilenameSnapshot> filename;  // the file-name field before the jump
    double createdAt = 0;                      // just before the navigation began

    // Only an entry that knows where the dialog was can send it back (an empty text
    // counts as known).
    bool canUndo() const { return previousDirectory.has_value(); }

    bool operator==(const UndoEntry&) const = default;

    // JSON keys are the field names; "previousDirectory" and "filename" only when present.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static UndoEntry fromJSON(const nlohmann::json& j,
                              JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::UndoEntry> {
    std::size_t operator()(const wayrune::UndoEntry& entry) const noexcept;
};
