#pragma once

#include <array>
#include <string>
#include <string_view>

#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// The segments of the rules page's filter, in order. The raw values are the case names;
// `enumFromText<RuleFilter>` gives nothing for any other text.
enum class RuleFilter { all, open, save, pinned };

template <>
struct EnumCases<RuleFilter> {
    static constexpr std::array cases{
        std::pair{RuleFilter::all, std::string_view{"all"}},
        std::pair{RuleFilter::open, std::string_view{"open"}},
        std::pair{RuleFilter::save, std::string_view{"save"}},
        std::pair{RuleFilter::pinned, std::string_view{"pinned"}},
    };
};

// "All", "Open", "Save", "Pinned" in the interface language.
std::string label(RuleFilter filter);

// Whether the segment lists the rule: `all` every rule, `open` and `save` rules of that
// action (a rule for either action appears only under `all` and, pinned, `pinned`),
// `pinned` pinned rules.
bool keeps(RuleFilter filter, const MemoryRule& rule);

}  // namespace wayrune
