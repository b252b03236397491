// Learning a confirmed folder, and the user's rule maintenance: pin, delete, upsert,
// promote, list and search.
#include <algorithm>
#include <limits>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

constexpr std::string_view ruleOrdering =
    "ORDER BY is_pinned DESC, last_used_at DESC, hit_count DESC, created_at DESC;";

// A hit count at the largest value (possible through an imported backup) stays there
// instead of overflowing.
std::int64_t incremented(std::int64_t count) {
    return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

WayruneError directoryUnavailable() {
    return WayruneError::invalidInput(
        L10n("Directory is unavailable or ignored", "目录不可用或已被忽略"));
}

WayruneError ruleNotFound(const Uuid& id) {
    return WayruneError::notFound("Rule " + id.text() + " not found");
}

// The LIKE pattern that finds `piece` anywhere, with the pattern characters escaped.
std::string containsPattern(std::string_view piece) {
    std::string pattern = "%";
    for (const char c : piece) {
        if (c == '\\' || c == '%' || c == '_')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

std::optional<MemoryRule> MemoryStore::recordSelection(const ContextSnapshot& snapshot,
                                                       PanelActionType action,
                                                       std::string_view folderPath) {
    if (!snapshot.isRecordable())
        return std::nullopt;
    if (action == PanelActionType::unknown)
        return std::nullopt;
    const auto folder = validateAbsoluteDirectoryPath(folderPath, "folderPath", probe_);
    const auto entries = fetchBlacklist();
    if (blacklistMatches(snapshot, entries))
        return std::nullopt;
    if (isFolderBlacklisted(folder, entries) || !isUsableFolder(folder))
        return std::nullopt;

    const double now = clock_.now();
    return db_->inTransaction([&]() -> std::optional<MemoryRule> {
        const auto key = resolveLearningTargetKey(snapshot, action);
        auto existing = fetchRule(key.storageKey(), action);
        if (!existing) {
            auto rule = insertNewRule(key, action, folder, false, now);
            recordRecentFolder(folder, now);
            return rule;
        }
        auto rule = *existing;
        if (rule.isPinned) {
            if (rule.folderPath != folder) {
                recordRecentFolder(folder, now);
                return std::nullopt;
            }
        } else {
            // A remembered folder on a disconnected volume, or one that vanished inside the
            // folder chosen now (the dialog fell back to an ancestor), is kept for later.
            const auto& stored = rule.folderPath;
            if (PathUtilities::isOnUnmountedVolume(stored, probe_) ||
                (!PathUtilities::isDirectoryAvailable(stored, probe_) &&
                 PathUtilities::isPath(stored, folder, probe_))) {
                recordRecentFolder(folder, now);
                return std::nullopt;
            }
            rule.folderPath = folder;
        }
        rule.hitCount = incremented(rule.hitCount);
        rule.lastUsedAt = now;
        updateRuleRow(rule);
        recordRecentFolder(folder, now);
        return rule;
    });
}

MemoryRule MemoryStore::insertNewRule(const ContextKey& key, PanelActionType action,
                                      const std::string& folder, bool pinned, double now) {
    MemoryRule rule;
    rule.id = newID();
    rule.contextKey = key;
    rule.action = action;
    rule.folderPath = folder;
    rule.isPinned = pinned;
    rule.hitCount = 1;
    rule.createdAt = now;
    rule.lastUsedAt = now;
    insertRuleRow(rule);
    return rule;
}

ContextKey MemoryStore::resolveLearningTargetKey(const ContextSnapshot& snapshot,
                                                 PanelActionType action) {
    const auto& primary = snapshot.primaryKey;
    if (primary && primary->sourceType == ContextSourceType::urlPathPrefix)
        return *primary;
    // A URL path prefix set up on either side of the dialogs collects the learning of both.
    std::vector<PanelActionType> sides{action};
    if (const auto other = opposite(action))
        sides.push_back(*other);
    for (const auto side : sides) {
        auto rules = sortByPriority(matchingRules(snapshot, side, std::nullopt, true));
        if (!rules.empty())
            return rules.front().contextKey;
    }
    if (primary)
        return *primary;
    const auto keys = effectiveLookupKeys(snapshot);
    if (!keys.empty())
        return keys.front();
    return ContextKey::app(snapshot.app.bundleID, snapshot.category);
}

void MemoryStore::pinFolder(std::string_view folderPath, const ContextKey& key,
                            PanelActionType action) {
    const auto normalizedKey = normalizeContextKey(key);
    const auto folder = validateAbsoluteDirectoryPath(folderPath, "folderPath", probe_);
    if (action == PanelActionType::unknown || !isUsableFolder(folder))
        throw directoryUnavailable();
    if (isFolderBlacklisted(folder, fetchBlacklist()))
        throw directoryUnavailable();

    const double now = clock_.now();
    db_->inTransaction([&] {
        auto existing = fetchRule(normalizedKey.storageKey(), action);
        if (!existing) {
            insertNewRule(normalizedKey, action, folder, true, now);
            return;
        }
        existing->folderPath = folder;
        existing->isPinned = true;
        existing->lastUsedAt = now;
        updateRuleRow(*existing);
    });
}

void MemoryStore::setPinned(const Uuid& ruleID, bool pinned) {
    const auto changed = db_->execute("UPDATE memory_rules SET is_pinned = ? WHERE id = ?;",
                                      {SQLiteInteger{pinned ? 1 : 0}, SQLiteText{ruleID.text()}});
    if (changed == 0)
        throw ruleNotFound(ruleID);
}

void MemoryStore::deleteRule(const Uuid& id) {
    db_->execute("DELETE FROM memory_rules WHERE id = ?;", {SQLiteText{id.text()}});
}

void MemoryStore::upsertRule(const MemoryRule& rule) {
    const auto normalized = normalizeRule(rule);
    db_->inTransaction([&] { upsertRuleInternal(normalized); });
}

MemoryRule MemoryStore::promoteToPathPrefix(const Uuid& ruleID, std::string_view prefix) {
    const auto trimmed = unicode::trimWhiteSpace(prefix);
    std::string targetHost;
    std::string normalizedPrefix;
    if (!trimmed.empty()) {
        if (const auto components = PathUtilities::webURLComponents(trimmed)) {
            if (const auto host = components->host())
                targetHost = PathUtilities::normalizeHost(*host);
        }
        normalizedPrefix = PathUtilities::normalizePathPrefix(trimmed);
    }
    if (targetHost.empty() || normalizedPrefix.empty()) {
        throw WayruneError::invalidInput("Invalid URL path prefix: '" + std::string(prefix) + "'");
    }
    const ContextKey targetKey{AppCategory::browser, ContextSourceType::urlPathPrefix, "",
                               normalizedPrefix};

    const double now = clock_.now();
    return db_->inTransaction([&]() -> MemoryRule {
        auto source = fetchRule(ruleID);
        if (!source)
            throw ruleNotFound(ruleID);
        const auto sourceType = source->contextKey.sourceType;
        if (sourceType != ContextSourceType::domain &&
            sourceType != ContextSourceType::urlPathPrefix) {
            throw WayruneError::invalidInput(
                "Only domain or urlPathPrefix rules can be promoted to a URL path prefix (got " +
                std::string(toText(sourceType)) + ")");
        }
        std::string sourceHost;
        if (sourceType == ContextSourceType::domain) {
            sourceHost = PathUtilities::normalizeHost(source->contextKey.value);
        } else {
            const auto normalized = PathUtilities::normalizePathPrefix(source->contextKey.value);
            const auto firstSlash = normalized.find_first_not_of('/');
            if (firstSlash != std::string::npos) {
                const auto rest = std::string_view(normalized).substr(firstSlash);
                sourceHost = PathUtilities::normalizeHost(rest.substr(0, rest.find('/')));
            }
        }
        if (sourceHost.empty() || !PathUtilities::host(targetHost, sourceHost)) {
            throw WayruneError::invalidInput("Target prefix host '" + targetHost +
                                             "' does not belong to source host '" + sourceHost +
                                             "'");
        }
        const auto pinnedTarget = [&] {
            return WayruneError::invalidInput("Cannot overwrite pinned rule at prefix '" +
                                              targetKey.value + "'");
        };
        auto target = fetchRule(targetKey.storageKey(), source->action);

        if (sourceType == ContextSourceType::domain) {
            // The domain rule stays; the prefix gets a copy of it.
            if (!target) {
                MemoryRule rule = *source;
                rule.id = newID();
                rule.contextKey = targetKey;
                rule.createdAt = now;
                rule.lastUsedAt = now;
                insertRuleRow(rule);
                return rule;
            }
            if (target->isPinned)
                throw pinnedTarget();
            MemoryRule rule = *target;
            rule.contextKey = targetKey;
            rule.action = source->action;
            rule.folderPath = source->folderPath;
            rule.isPinned = source->isPinned;
            rule.hitCount = std::max(source->hitCount, target->hitCount);
            rule.note = source->note ? source->note : target->note;
            rule.lastUsedAt = now;
            updateRuleRow(rule);
            return rule;
        }
        // A prefix rule moves to the new prefix.
        if (target && target->id != source->id) {
            if (target->isPinned)
                throw pinnedTarget();
            db_->execute("DELETE FROM memory_rules WHERE id = ?;", {SQLiteText{target->id.text()}});
        }
        MemoryRule rule = *source;
        rule.contextKey = targetKey;
        rule.lastUsedAt = now;
        updateRuleRow(rule);
        return rule;
    });
}

std::vector<MemoryRule> MemoryStore::allRules() {
    std::vector<MemoryRule> rules;
    for (const auto& row :
         db_->query(std::string(MemoryStoreSQL::selectRuleColumns) + std::string(ruleOrdering))) {
        rules.push_back(decodeRule(row));
    }
    return rules;
}

std::vector<MemoryRule> MemoryStore::searchRules(std::string_view query) {
    const auto pieces = unicode::splitWhiteSpace(unicode::trimWhiteSpace(query));
    if (pieces.empty())
        return allRules();

    std::string sql(MemoryStoreSQL::selectRuleColumns);
    sql += "WHERE ";
    std::vector<SQLiteValue> bindings;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            sql += " AND ";
        sql += R"((value LIKE ? ESCAPE '\'
 OR scope LIKE ? ESCAPE '\'
 OR storage_key LIKE ? ESCAPE '\'
 OR folder_path LIKE ? ESCAPE '\'
 OR COALESCE(note, '') LIKE ? ESCAPE '\'
 OR action LIKE ? ESCAPE '\'
 OR category LIKE ? ESCAPE '\'))";
        const auto pattern = containsPattern(pieces[i]);
        for (int column = 0; column < 7; ++column)
            bindings.emplace_back(SQLiteText{pattern});
    }
    sql += "\n";
    sql += ruleOrdering;
    std::vector<MemoryRule> rules;
    for (const auto& row : db_->query(sql, bindings))
        rules.push_back(decodeRule(row));
    return rules;
}

}  // namespace wayrune
