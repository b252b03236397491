#include "SettingsUI/Rules/RuleSearchIndex.hpp"

#include <algorithm>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

// Most rule texts are ASCII host names and paths; lower-casing those needs no ICU.
void appendLowercased(std::string& out, std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        out += unicode::lowercased(text);
        return;
    }
    for (char c : text) {
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

std::string searchText(const MemoryRule& rule, const std::string& groupPrefix) {
    std::string text;
    const std::string label = rule.contextKey.isGroup() ? groupPrefix + rule.contextKey.value
                                                        : rule.contextKey.displayLabel();
    for (std::string_view field :
         {std::string_view(label), std::string_view(rule.contextKey.scope),
          std::string_view(rule.contextKey.value), std::string_view(rule.folderPath)}) {
        appendLowercased(text, field);
        text += '\0';
    }
    if (rule.note) {
        appendLowercased(text, *rule.note);
        text += '\0';
    }
    return text;
}

// The slow path for a query holding a NUL (only text pasted from odd sources does): the
// separators of the index would stop it matching, so each text is compared on its own.
bool anyTextContains(const MemoryRule& rule, const std::string& query) {
    std::vector<std::string_view> fields{rule.contextKey.scope, rule.contextKey.value,
                                         rule.folderPath};
    const std::string label = rule.contextKey.displayLabel();
    fields.push_back(label);
    if (rule.note) {
        fields.push_back(*rule.note);
    }
    return std::any_of(fields.begin(), fields.end(), [&](std::string_view field) {
        std::string lowered;
        appendLowercased(lowered, field);
        return lowered.find(query) != std::string::npos;
    });
}

}  // namespace

RuleSearchIndex::RuleSearchIndex(const std::vector<MemoryRule>& rules)
    : RuleSearchIndex(rules, currentGroupLabelPrefix()) {}

RuleSearchIndex::RuleSearchIndex(const std::vector<MemoryRule>& rules, std::string groupLabelPrefix)
    : groupLabelPrefix_(std::move(groupLabelPrefix)) {
    texts_.reserve(rules.size());
    kinds_.reserve(rules.size());
    for (const MemoryRule& rule : rules) {
        texts_.push_back(searchText(rule, groupLabelPrefix_));
        kinds_.push_back({rule.action, rule.isPinned});
    }
}

// A group chat's label is a translated prefix and the chat's name. Looking the
// translation up costs more than the rest of a rule's texts, so it is taken once per
// index, from the label of a group without a name.
std::string RuleSearchIndex::currentGroupLabelPrefix() {
    ContextKey unnamed = ContextKey::group("", "group");
    unnamed.value.clear();
    return unnamed.displayLabel();
}

std::string RuleSearchIndex::normalizedQuery(std::string_view searchText) {
    std::string query;
    appendLowercased(query, unicode::trimWhiteSpace(searchText));
    return query;
}

bool RuleSearchIndex::keeps(std::size_t position, RuleFilter filter) const {
    const Kind& kind = kinds_[position];
    switch (filter) {
        case RuleFilter::all:
            return true;
        case RuleFilter::open:
            return kind.action == PanelActionType::open;
        case RuleFilter::save:
            return kind.action == PanelActionType::save;
        case RuleFilter::pinned:
            return kind.isPinned;
    }
    return false;
}

std::vector<std::size_t> RuleSearchIndex::matches(const std::vector<MemoryRule>& rules,
                                                  const std::string& normalizedQuery,
                                                  RuleFilter filter) const {
    if (!needsRules(normalizedQuery)) {
        return matches(normalizedQuery, filter);
    }
    std::vector<std::size_t> positions;
    const std::size_t count = std::min(rules.size(), texts_.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (keeps(i, filter) && anyTextContains(rules[i], normalizedQuery)) {
            positions.push_back(i);
        }
    }
    return positions;
}

std::vector<std::size_t> RuleSearchIndex::matches(const std::string& normalizedQuery,
                                                  RuleFilter filter) const {
    std::vector<std::size_t> positions;
    // Growing the list step by step copies it again and again; pages reserved and never
    // written cost nothing.
    positions.reserve(texts_.size());
    // A query without NUL never spans the NUL after a text, so one scan of all texts
    // finds exactly the rules where one text contains it.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        if (keeps(i, filter) &&
            (normalizedQuery.empty() || texts_[i].find(normalizedQuery) != std::string::npos)) {
            positions.push_back(i);
        }
    }
    return positions;
}

}  // namespace wayrune
