#include "WayruneCore/ResolutionResult.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

ResolutionResult ResolutionResult::empty(PanelActionType action) {
    ResolutionResult result;
    result.action = action;
    return result;
}

TriggerDecision ResolutionResult::decision(bool autoJumpEnabled) const {
    if (isBlacklisted || !best)
        return TriggerDecision::skip;
    return decide(confidence, autoJumpEnabled);
}

nlohmann::json ResolutionResult::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("matchedKey", matchedKey)
        .set("action", action)
        .set("best", best)
        .set("confidence", confidence)
        .set("isBorrowed", isBorrowed)
        .set("usedFallbackForUnavailable", usedFallbackForUnavailable)
        .set("suggestions", suggestions)
        .set("isBlacklisted", isBlacklisted)
        .take();
}

ResolutionResult ResolutionResult::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "ResolutionResult", dates);
    return {r.optional<ContextKey>("matchedKey"),
            r.required<PanelActionType>("action"),
            r.optional<FolderCandidate>("best"),
            r.required<ConfidenceTier>("confidence"),
            r.required<bool>("isBorrowed"),
            r.required<bool>("usedFallbackForUnavailable"),
            r.required<std::vector<FolderCandidate>>("suggestions"),
            r.required<bool>("isBlacklisted")};
}

}  // namespace wayrune

std::size_t std::hash<wayrune::ResolutionResult>::operator()(
    const wayrune::ResolutionResult& r) const noexcept {
    return wayrune::hashFields(r.matchedKey, r.action, r.best, r.confidence, r.isBorrowed,
                               r.usedFallbackForUnavailable, r.suggestions, r.isBlacklisted);
}
