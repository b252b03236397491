#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsUI/Rules/RuleFilter.hpp"
#include "WayruneCore/MemoryRule.hpp"

namespace wayrune {

// The rules page's search over the store's rules. A rule matches a query when the
// query, trimmed of white space and lower-cased, is a substring of one of its lower-cased
// texts: the key's display label, scope and value, the folder path, the note. Nothing else
// is normalised. The lower-cased texts are computed once per list of rules, so a keystroke
// costs one substring scan per rule. Building one touches no shared state, so a large list
// can be indexed away from the main thread.
class RuleSearchIndex {
public:
    RuleSearchIndex() = default;
    // Indexes `rules` with the display labels of the current interface language.
    explicit RuleSearchIndex(const std::vector<MemoryRule>& rules);
    // Indexes `rules` with `groupLabelPrefix` before each group chat's name (the only
    // translated part of a label), as `currentGroupLabelPrefix()` gave it.
    RuleSearchIndex(const std::vector<MemoryRule>& rules, std::string groupLabelPrefix);

    // The translated words before a group chat's name in its label, in the current
    // interface language. Main thread, like every translation.
    static std::string currentGroupLabelPrefix();

    // The search text as compared: trimmed of white space and line breaks, lower-cased.
    static std::string normalizedQuery(std::string_view searchText);

    // The positions, in order, of the indexed rules that the filter keeps and that match
    // the normalised query (an empty query matches every rule). `rules` must be the list
    // the index was built from.
    std::vector<std::size_t> matches(const std::vector<MemoryRule>& rules,
                                     const std::string& normalizedQuery, RuleFilter filter) const;
    // The same from the index alone, on any thread, for a query without a NUL (one with a
    // NUL is compared with each rule's texts one by one, which needs the rules).
    std::vector<std::size_t> matches(const std::string& normalizedQuery, RuleFilter filter) const;
    static bool needsRules(const std::string& normalizedQuery) {
        return normalizedQuery.find('\0') != std::string::npos;
    }

    std::size_t size() const { return texts_.size(); }
    const std::string& groupLabelPrefix() const { return groupLabelPrefix_; }

private:
    bool keeps(std::size_t position, RuleFilter filter) const;

    std::string groupLabelPrefix_;
    // Per rule, its lower-cased texts, each followed by a NUL.
    std::vector<std::string> texts_;
    // Per rule, what the filters look at: its action and whether it is pinned.
    struct Kind {
        PanelActionType action;
        bool isPinned;
    };
    std::vector<Kind> kinds_;
};

}  // namespace wayrune
