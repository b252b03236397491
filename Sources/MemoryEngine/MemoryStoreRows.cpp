// Validation of everything that enters the store, and the mapping of rules to rows.
#include <algorithm>
#include <string>

#include "MemoryEngine/MemoryStore.hpp"
#include "MemoryEngine/MemoryStoreSQL.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"
#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

namespace {

// Outside text in a message: an excerpt, whatever its length.
std::string inQuotes(std::string_view text) {
    return "'" + unicode::excerpt(text, 120) + "'";
}

// The thirteen columns in the order of `ruleBindings`.
constexpr std::string_view insertRule = R"(INSERT INTO memory_rules (
    id, category, source_type, scope, value, storage_key, action,
    folder_path, is_pinned, hit_count, created_at, last_used_at, note
) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

std::vector<SQLiteValue> ruleBindings(const MemoryRule& rule) {
    return {SQLiteText{rule.id.text()},
            SQLiteText{std::string(toText(rule.contextKey.category))},
            SQLiteText{std::string(toText(rule.contextKey.sourceType))},
            SQLiteText{rule.contextKey.scope},
            SQLiteText{rule.contextKey.value},
            SQLiteText{rule.contextKey.storageKey()},
            SQLiteText{std::string(toText(rule.action))},
            SQLiteText{rule.folderPath},
            SQLiteInteger{rule.isPinned ? 1 : 0},
            SQLiteInteger{rule.hitCount},
            SQLiteDouble{rule.createdAt},
            SQLiteDouble{rule.lastUsedAt},
            rule.note ? SQLiteValue(SQLiteText{*rule.note}) : SQLiteValue(SQLiteNull{})};
}

}  // namespace

std::string MemoryStore::validateAbsoluteDirectoryPath(std::string_view path,
                                                       std::string_view fieldName,
                                                       const FileSystemProbe& probe) {
    const std::string field(fieldName);
    requireLength(path, fieldName, maxPathBytes);
    const auto trimmed = unicode::trimWhiteSpace(path);
    if (trimmed.empty())
        throw WayruneError::invalidInput(field + " cannot be empty");

    bool accepted = trimmed.starts_with('/') || trimmed == "~" || trimmed.starts_with("~/");
    if (!accepted && trimmed.starts_with("file://")) {
        const auto url = URLComponents::parse(trimmed);
        if (url && url->isFileURL()) {
            const auto decoded = url->path();
            accepted = decoded && decoded->starts_with('/');
        }
    }
    if (!accepted) {
        throw WayruneError::invalidInput(field + " must be an absolute path: " + inQuotes(path));
    }
    auto normalized = PathUtilities::normalizeDirectory(trimmed, probe);
    if (normalized.empty() || !normalized.starts_with('/')) {
        throw WayruneError::invalidInput(field + " is invalid: " + inQuotes(path));
    }
    return normalized;
}

void MemoryStore::requireLength(std::string_view text, std::string_view fieldName,
                                std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        throw WayruneError::invalidInput(std::string(fieldName) + " is longer than " +
                                         std::to_string(maxBytes) + " bytes");
    }
}

ContextKey MemoryStore::normalizeContextKey(const ContextKey& key) {
    requireLength(key.value, "ContextKey.value", maxKeyValueBytes);
    requireLength(key.scope, "ContextKey.scope", maxScopeBytes);
    const auto trimmedValue = unicode::trimWhiteSpace(key.value);
    const auto trimmedScope = unicode::trimWhiteSpace(key.scope);
    switch (key.sourceType) {
        case ContextSourceType::urlPathPrefix: {
            std::optional<URLComponents> components;
            if (!trimmedValue.empty())
                components = PathUtilities::webURLComponents(trimmedValue);
            const auto host = components ? components->host() : std::nullopt;
            if (!host || PathUtilities::normalizeHost(*host).empty()) {
                throw WayruneError::invalidInput("Invalid URL path prefix context key: " +
                                                 inQuotes(key.value));
            }
            auto prefix = PathUtilities::normalizePathPrefix(trimmedValue);
            if (prefix.empty()) {
                throw WayruneError::invalidInput(
                    "URL path prefix context key value cannot be empty");
            }
            return {AppCategory::browser, ContextSourceType::urlPathPrefix, "", std::move(prefix)};
        }
        case ContextSourceType::domain: {
            auto webHost = PathUtilities::normalizedHost(trimmedValue);
            // Text that is no web address is kept as written (a host in other scripts),
            // unless it holds a "/": then it is an address without a web host
            // ("https://a.b%2F/docs"), and its scheme or a path is no host.
            if (!webHost && trimmedValue.find('/') != std::string::npos) {
                throw WayruneError::invalidInput("Invalid domain context key: " +
                                                 inQuotes(key.value));
            }
            auto host = webHost.value_or(PathUtilities::normalizeHost(trimmedValue));
            if (host.empty()) {
                throw WayruneError::invalidInput("Domain context key value cannot be empty");
            }
            // `host` is already normalised: normalising again would strip a second "www."
            // and file "www.www.x.com" under a key that lookups never build.
            return {AppCategory::browser, ContextSourceType::domain, "", std::move(host)};
        }
        case ContextSourceType::contact:
        case ContextSourceType::windowTitle: {
            const bool contact = key.sourceType == ContextSourceType::contact;
            const std::string name = contact ? "Contact" : "WindowTitle";
            if (trimmedScope.empty()) {
                throw WayruneError::invalidInput(name +
                                                 " context key scope (bundleID) cannot be empty");
            }
            auto label = PathUtilities::normalizeLabel(key.value);
            if (label.empty()) {
                throw WayruneError::invalidInput(name + " context key value cannot be empty");
            }
            return {contact ? AppCategory::instantMessaging : key.category, key.sourceType,
                    trimmedScope, std::move(label)};
        }
        case ContextSourceType::appOnly:
            if (trimmedScope.empty()) {
                throw WayruneError::invalidInput(
                    "AppOnly context key scope (bundleID) cannot be empty");
            }
            return {key.category, ContextSourceType::appOnly, trimmedScope, ""};
    }
    throw WayruneError::invalidInput("Unknown context key source type");
}

MemoryRule MemoryStore::normalizeRule(const MemoryRule& rule) const {
    if (rule.action == PanelActionType::unknown) {
        throw WayruneError::invalidInput("MemoryRule.action cannot be unknown");
    }
    if (rule.note) {
        requireLength(*rule.note, "MemoryRule.note", maxNoteBytes);
    }
    MemoryRule result = rule;
    result.folderPath =
        validateAbsoluteDirectoryPath(rule.folderPath, "MemoryRule.folderPath", probe_);
    result.contextKey = normalizeContextKey(rule.contextKey);
    if (result.hitCount < 0)
        result.hitCount = 0;
    return result;
}

MemoryRule MemoryStore::decodeRule(const SQLiteRow& row) {
    const auto id = row.uuid(0);
    const auto& category = row.string(1);
    const auto& sourceType = row.string(2);
    const auto& scope = row.string(3);
    const auto& value = row.string(4);
    const auto& action = row.string(5);
    const auto& folderPath = row.string(6);
    const bool isPinned = row.int64(7) != 0;
    const auto hitCount = row.int64(8);
    const auto createdAt = row.real(9);
    const auto lastUsedAt = row.real(10);
    auto note = row.optionalString(11);

    const auto parsedCategory = enumFromText<AppCategory>(category);
    if (!parsedCategory)
        throw WayruneError::storage("Unknown AppCategory in DB: " + category);
    const auto parsedSource = enumFromText<ContextSourceType>(sourceType);
    if (!parsedSource) {
        throw WayruneError::storage("Unknown ContextSourceType in DB: " + sourceType);
    }
    const auto parsedAction = enumFromText<PanelActionType>(action);
    if (!parsedAction)
        throw WayruneError::storage("Unknown PanelActionType in DB: " + action);

    MemoryRule rule;
    rule.id = id;
    rule.contextKey = ContextKey{*parsedCategory, *parsedSource, scope, value};
    rule.action = *parsedAction;
    rule.folderPath = folderPath;
    rule.isPinned = isPinned;
    rule.hitCount = hitCount;
    rule.createdAt = createdAt;
    rule.lastUsedAt = lastUsedAt;
    rule.note = std::move(note);
    return rule;
}

std::optional<MemoryRule> MemoryStore::fetchRule(const Uuid& id) {
    const auto rows = db_->query(std::string(MemoryStoreSQL::selectRuleColumns) + "WHERE id = ?;",
                                 {SQLiteText{id.text()}});
    if (rows.empty())
        return std::nullopt;
    return decodeRule(rows.front());
}

std::optional<MemoryRule> MemoryStore::fetchRule(std::string_view storageKey,
                                                 PanelActionType action) {
    const auto rows = db_->query(
        std::string(MemoryStoreSQL::selectRuleColumns) + "WHERE storage_key = ? AND action = ?;",
        {SQLiteText{std::string(storageKey)}, SQLiteText{std::string(toText(action))}});
    if (rows.empty())
        return std::nullopt;
    return decodeRule(rows.front());
}

void MemoryStore::insertRuleRow(const MemoryRule& rule) {
    db_->execute(std::string(insertRule) + ";", ruleBindings(rule));
}

void MemoryStore::updateRuleRow(const MemoryRule& rule) {
    auto bindings = ruleBindings(rule);
    // The identifier goes last, after the twelve columns it keys.
    std::rotate(bindings.begin(), bindings.begin() + 1, bindings.end());
    db_->execute(R"(UPDATE memory_rules
SET category = ?, source_type = ?, scope = ?, value = ?, storage_key = ?,
    action = ?, folder_path = ?, is_pinned = ?, hit_count = ?,
    created_at = ?, last_used_at = ?, note = ?
WHERE id = ?;)",
                 bindings);
}

void MemoryStore::upsertRuleInternal(const MemoryRule& rule) {
    db_->execute("DELETE FROM memory_rules WHERE storage_key = ? AND action = ? AND id != ?;",
                 {SQLiteText{rule.contextKey.storageKey()},
                  SQLiteText{std::string(toText(rule.action))}, SQLiteText{rule.id.text()}});
    db_->execute(std::string(insertRule) + R"(
ON CONFLICT(id) DO UPDATE SET
    category = excluded.category,
    source_type = excluded.source_type,
    scope = excluded.scope,
    value = excluded.value,
    storage_key = excluded.storage_key,
    action = excluded.action,
    folder_path = excluded.folder_path,
    is_pinned = excluded.is_pinned,
    hit_count = excluded.hit_count,
    created_at = excluded.created_at,
    last_used_at = excluded.last_used_at,
    note = excluded.note;)",
                 ruleBindings(rule));
}

}  // namespace wayrune
