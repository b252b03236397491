#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One remembered folder for one context key and one dialog side. Identified by `id`.
// The record checks nothing; the memory store validates and normalises rules before it
// stores them.
struct MemoryRule {
    Uuid id;
    ContextKey contextKey;
    PanelActionType action = PanelActionType::unknown;
    std::string folderPath;
    bool isPinned = false;
    std::int64_t hitCount = 1;  // 1 for a new rule, one more each time it is learned again
    double createdAt = 0;
    double lastUsedAt = 0;
    std::optional<std::string> note;

    bool operator==(const MemoryRule&) const = default;

    // JSON keys are the field names; "note" only when present (missing or null reads as
    // no note), every other key required.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static MemoryRule fromJSON(const nlohmann::json& j,
                               JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::MemoryRule> {
    std::size_t operator()(const wayrune::MemoryRule& rule) const noexcept;
};
