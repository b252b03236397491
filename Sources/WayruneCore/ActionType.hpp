#pragma once

#include <optional>

#include "WayruneCore/EnumText.hpp"

namespace wayrune {

// The kind of a file dialog. Rules are remembered per action; `unknown` marks a dialog
// that could not be classified.
enum class PanelActionType { open, save, unknown };

template <>
struct EnumCases<PanelActionType> {
    static constexpr std::array cases{
        std::pair{PanelActionType::open, std::string_view{"open"}},
        std::pair{PanelActionType::save, std::string_view{"save"}},
        std::pair{PanelActionType::unknown, std::string_view{"unknown"}},
    };
};

// The side that lends its folders: save for open, open for save, nothing for unknown.
constexpr std::optional<PanelActionType> opposite(PanelActionType action) {
    switch (action) {
        case PanelActionType::open:
            return PanelActionType::save;
        case PanelActionType::save:
            return PanelActionType::open;
        case PanelActionType::unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

// How sure the memory store is of a folder, declared from most to least certain. The
// values are the ranks, so the built-in comparisons order tiers by rank:
// none < low < medium < high < pinned.
enum class ConfidenceTier { pinned = 4, high = 3, medium = 2, low = 1, none = 0 };

template <>
struct EnumCases<ConfidenceTier> {
    static constexpr std::array cases{
        std::pair{ConfidenceTier::pinned, std::string_view{"pinned"}},
        std::pair{ConfidenceTier::high, std::string_view{"high"}},
        std::pair{ConfidenceTier::medium, std::string_view{"medium"}},
        std::pair{ConfidenceTier::low, std::string_view{"low"}},
        std::pair{ConfidenceTier::none, std::string_view{"none"}},
    };
};

// 4 for pinned down to 0 for none.
constexpr int rank(ConfidenceTier tier) {
    return static_cast<int>(tier);
}

// What the coordinator does with the best candidate.
enum class TriggerDecision { autoJump, suggestOnly, skip };

template <>
struct EnumCases<TriggerDecision> {
    static constexpr std::array cases{
        std::pair{TriggerDecision::autoJump, std::string_view{"autoJump"}},
        std::pair{TriggerDecision::suggestOnly, std::string_view{"suggestOnly"}},
        std::pair{TriggerDecision::skip, std::string_view{"skip"}},
    };
};

// The one place where a tier and the automatic-jump setting become a decision: pinned and
// high jump only when automatic jumping is enabled, medium and low only suggest, none
// skips.
constexpr TriggerDecision decide(ConfidenceTier tier, bool autoJumpEnabled) {
    switch (tier) {
        case ConfidenceTier::pinned:
        case ConfidenceTier::high:
            return autoJumpEnabled ? TriggerDecision::autoJump : TriggerDecision::suggestOnly;
        case ConfidenceTier::medium:
        case ConfidenceTier::low:
            return TriggerDecision::suggestOnly;
        case ConfidenceTier::none:
            return TriggerDecision::skip;
    }
    return TriggerDecision::skip;
}

}  // namespace wayrune
