// The one query that fetches every rule that can apply to a snapshot.
#include <limits>
#include <set>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

// Longer prefix texts are matched by one instr() probe instead of being expanded into one
// key per ancestor, which keeps the statement small whatever the URL.
constexpr std::size_t maximumExpandedBytes = 8192;
constexpr std::size_t maximumExpandedSegments = 64;

std::vector<std::string> nonEmptySegments(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('/', start), text.size());
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

std::vector<MemoryRule> MemoryStore::matchingRules(const ContextSnapshot& snapshot,
                                                   PanelActionType action,
                                                   std::optional<PanelActionType> opposite,
                                                   bool prefixesOnly) {
    std::vector<std::string> exactKeys;
    if (!prefixesOnly) {
        for (const auto& key : effectiveLookupKeys(snapshot))
            exactKeys.push_back(key.storageKey());
    }
    std::vector<std::string> prefixTexts;
    for (const auto& key : snapshot.lookupKeys()) {
        if (key.sourceType == ContextSourceType::urlPathPrefix)
            prefixTexts.push_back(key.value);
    }
    if (snapshot.url) {
        if (auto prefix =
                PathUtilities::pathPrefix(*snapshot.url, std::numeric_limits<int>::max())) {
            prefixTexts.push_back(std::move(*prefix));
        }
    }
    const auto statement = ruleQuery(std::move(exactKeys), prefixTexts, action, opposite);
    if (!statement)
        return {};
    std::vector<MemoryRule> rules;
    for (const auto& row : db_->query(statement->sql, statement->bindings)) {
        rules.push_back(decodeRule(row));
    }
    return rules;
}

std::optional<MemoryStore::Statement> MemoryStore::ruleQuery(
    std::vector<std::string> exactKeys, const std::vector<std::string>& prefixTexts,
    PanelActionType action, std::optional<PanelActionType> opposite) {
    std::vector<std::string> probes;
    for (const auto& text : prefixTexts) {
        const auto segments = nonEmptySegments(text);
        if (text.size() > maximumExpandedBytes || segments.size() > maximumExpandedSegments) {
            probes.push_back(text + "/");
            continue;
        }
        std::string running;
        for (const auto& segment : segments) {
            if (!running.empty())
                running += '/';
            running += segment;
            exactKeys.push_back(
                ContextKey{AppCategory::browser, ContextSourceType::urlPathPrefix, "", running}
                    .storageKey());
        }
    }
    // One binding per distinct key.
    std::set<std::string> seen;
    std::erase_if(exactKeys, [&](const std::string& key) { return !seen.insert(key).second; });
    if (exactKeys.empty() && probes.empty())
        return {};

    std::vector<SQLiteValue> bindings{SQLiteText{std::string(toText(action))}};
    std::string sql(MemoryStoreSQL::selectRuleColumns);
    sql += "WHERE ";
    if (opposite) {
        bindings.emplace_back(SQLiteText{std::string(toText(*opposite))});
        sql += "action IN (?, ?)";
    } else {
        sql += "action = ?";
    }
    sql += " AND (";
    bool first = true;
    if (!exactKeys.empty()) {
        sql += "storage_key IN (";
        for (std::size_t i = 0; i < exactKeys.size(); ++i) {
            sql += i == 0 ? "?" : ",?";
            bindings.emplace_back(SQLiteText{std::move(exactKeys[i])});
        }
        sql += ")";
        first = false;
    }
    for (const auto& probe : probes) {
        if (!first)
            sql += " OR ";
        sql += "(source_type = 'urlPathPrefix' AND instr(?, value || '/') = 1)";
        bindings.emplace_back(SQLiteText{probe});
        first = false;
    }
    sql += ");";
    return Statement{std::move(sql), std::move(bindings)};
}

}  // namespace wayrune
