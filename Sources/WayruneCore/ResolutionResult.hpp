#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/ContextKey.hpp"
#include "WayruneCore/FolderCandidate.hpp"
#include "WayruneCore/JSONCoding.hpp"

namespace wayrune {

// The memory store's answer to resolving a context snapshot for one dialog side.
struct ResolutionResult {
    std::optional<ContextKey> matchedKey;  // the key of the rule that gave `best`
    PanelActionType action = PanelActionType::unknown;
    std::optional<FolderCandidate> best;
    ConfidenceTier confidence = ConfidenceTier::none;  // best's, or none without a best
    bool isBorrowed = false;                           // best comes from the other side
    // A better-ranked remembered folder was unavailable, so `best` is a lower-ranked one or
    // the nearest available ancestor of the unavailable one.
    bool usedFallbackForUnavailable = false;
    std::vector<FolderCandidate> suggestions;
    bool isBlacklisted = false;

    // Nothing found for `action`: no key, no best, confidence none, all flags false.
    static ResolutionResult empty(PanelActionType action);

    // skip for a blacklisted result or one without a best; otherwise the result's own
    // `confidence` decides (see decide()), nothing else is read.
    TriggerDecision decision(bool autoJumpEnabled) const;

    bool operator==(const ResolutionResult&) const = default;

    // JSON keys are the field names; "matchedKey" and "best" only when present.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static ResolutionResult fromJSON(const nlohmann::json& j,
                                     JSONDateForm dates = JSONDateForm::secondsSince1970);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ResolutionResult> {
    std::size_t operator()(const wayrune::ResolutionResult& result) const noexcept;
};
